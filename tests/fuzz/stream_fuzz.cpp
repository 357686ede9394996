// Fuzzes the stream reader: primitives, strings, names, rectangles, skips,
// seeks, nested object pointers with back-references and stored windows
// with their window section. An object read whole
// is written, read and written again; the two writes must agree.
#include "platform/bids/objstrm.h"
#include "platform/owl/winstream.h"

#include <cstdlib>
#include <memory>
#include <variant>

using platform::bids::MemoryDevice;

namespace {

bool g_sawSeek = false;

// A record of typed items, each chosen by an op byte in the input.
class TBag : public TStreamableBase {
public:
    struct Ptr {
        TStreamableBase* p;
        bool owned;
    };
    using Item = std::variant<std::uint8_t, std::uint16_t, std::uint32_t, std::optional<std::string>, TResId,
                              TRect, Ptr>;
    std::vector<Item> items;

    ~TBag() override {
        for (auto& it : items)
            if (auto* p = std::get_if<Ptr>(&it); p && p->owned)
                delete p->p;
    }
    const char* streamableName() const override { return "TBag"; }
    void Read(ipstream& is, std::uint32_t) override {
        const std::uint16_t n = is.readWord16();
        // Seeks can make the items repeat: a cap keeps each run short.
        for (std::uint16_t i = 0; i < n && i < 512 && is.good(); ++i) {
            switch (is.readByte() % 10) {
            case 0:
                items.emplace_back(is.readByte());
                break;
            case 1:
                items.emplace_back(is.readWord16());
                break;
            case 2:
                items.emplace_back(is.readWord32());
                break;
            case 3:
                items.emplace_back(is.readStdString());
                break;
            case 4: {
                char buf[8];
                is.readString(buf, sizeof buf);
                items.emplace_back(std::optional<std::string>(buf));
                break;
            }
            case 5: {
                TResId id;
                is >> id;
                items.emplace_back(id);
                break;
            }
            case 6: {
                TRect r;
                is >> r;
                items.emplace_back(r);
                break;
            }
            case 7: {
                bool isNew = false;
                TStreamableBase* p = is.readObjectPointer(&isNew);
                // A window that joined a parent belongs to that parent.
                if (auto* w = dynamic_cast<TWindow*>(p); w && w->Parent)
                    isNew = false;
                items.emplace_back(Ptr{p, isNew});
                break;
            }
            case 8:
                is.skip(is.readByte());
                break;
            case 9:
                g_sawSeek = true;
                is.seekg(is.readWord16());
                break;
            }
        }
    }
    void Write(opstream& os) const override {
        os.writeWord16(static_cast<std::uint16_t>(items.size()));
        for (const auto& it : items) {
            // Op bytes as Read takes them: 4 (a string into a buffer) is written as 3.
            static constexpr std::uint8_t kOp[] = {0, 1, 2, 3, 5, 6, 7};
            os.writeByte(kOp[it.index()]);
            std::visit(
                [&os](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::uint8_t>)
                        os.writeByte(v);
                    else if constexpr (std::is_same_v<T, std::uint16_t>)
                        os.writeWord16(v);
                    else if constexpr (std::is_same_v<T, std::uint32_t>)
                        os.writeWord32(v);
                    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
                        os.writeString(v);
                    else if constexpr (std::is_same_v<T, TResId> || std::is_same_v<T, TRect>)
                        os << v;
                    else
                        os.writeObjectPointer(v.p);
                },
                it);
        }
    }
    static TStreamableBase* build() { return new TBag; }
};

TStreamableClass regBag("TBag", TBag::build);

// A stored window: the window section and one word.
class TWin : public TStreamableWindow {
public:
    std::uint16_t tag = 0;
    const char* streamableName() const override { return "TWin"; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t) override {
        readWindowBase(is);
        tag = is.readWord16();
    }
    void Write(opstream& os) const override {
        writeWindowBase(os);
        os.writeWord16(tag);
    }
    static TStreamableBase* build() { return new TWin; }
};

TStreamableClass regWin("TWin", TWin::build);

std::vector<std::uint8_t> writeOut(const TStreamableBase* obj) {
    MemoryDevice out;
    opstream os(out);
    os.writeObjectPointer(obj);
    if (!os.good())
        std::abort();
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerWindowStreamClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryDevice dev(std::vector<std::uint8_t>(data, data + size));
    ipstream is(dev);
    g_sawSeek = false;
    // Objects stay alive for the whole input: later records may refer to them.
    std::vector<std::unique_ptr<TStreamableBase>> kept;
    for (int i = 0; i < 16 && is.good(); ++i) {
        bool isNew = false;
        TStreamableBase* p = is.readObjectPointer(&isNew);
        if (auto* w = dynamic_cast<TWindow*>(p); isNew && w && w->Parent)
            isNew = false; // its parent owns it
        if (!isNew)
            continue;
        kept.emplace_back(p);
        // Only the first object's tree is self-contained.
        if (i == 0 && !g_sawSeek) {
            const auto once = writeOut(p);
            MemoryDevice again(once);
            ipstream rs(again);
            std::unique_ptr<TStreamableBase> copy(rs.readObjectPointer());
            if (!copy || writeOut(copy.get()) != once)
                std::abort();
        }
    }
    while (!kept.empty())
        kept.pop_back();
    return 0;
}
