#pragma once
// Stored classes and the class registry of the persistent streams.
//
// A stored class derives from TStreamableBase, names itself, and reads and
// writes its own data (after its base class's data). It is registered under
// its class name with a build function that makes an empty object ready to
// read; names are looked up exactly (letter case counts).

#include <cstdint>
#include <string>

class ipstream;
class opstream;

class TStreamableBase {
public:
    // Tells the reading streams of this thread that the object is gone, so
    // that a later back-reference to it gives null, not a freed object.
    virtual ~TStreamableBase();
    // The name the class is registered under.
    virtual const char* streamableName() const = 0;
    // Version written into the object record; every class of the system has 1.
    virtual std::uint32_t classVersion() const { return 1; }
    // Reads the object's data; `version` is the record's class version (0 for
    // streams without a version marker).
    virtual void Read(ipstream& is, std::uint32_t version) = 0;
    virtual void Write(opstream& os) const = 0;
    // Called by the reading stream once the object's whole record has been
    // read without a failure (after Read and the record's end).
    virtual void readFinished() {}
};

using TBuildFn = TStreamableBase* (*)();

// Registers `name` (copied) with its build function. A name maps to one class:
// registering a name that is already taken keeps the first and returns false.
bool registerStreamable(const char* name, TBuildFn build);
// Removes the name; only the owner of the registration should call it.
void unregisterStreamable(const char* name);
// The build function registered under exactly `name`, or null.
TBuildFn findStreamable(const std::string& name);

// Scoped registration: registers on construction and, when it took the name,
// removes it again on destruction (a library unloading).
class TStreamableClass {
public:
    TStreamableClass(const char* name, TBuildFn build);
    ~TStreamableClass();
    TStreamableClass(const TStreamableClass&) = delete;
    TStreamableClass& operator=(const TStreamableClass&) = delete;
    bool registered() const { return owns_; }

private:
    std::string name_;
    bool owns_;
};
