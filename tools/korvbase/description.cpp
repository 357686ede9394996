/*
 * Cuts a description text into statements in one forward pass, using a cursor that counts lines as
 * it consumes bytes. parseDescriptions reads a class word, a name and '=', then copies the
 * parameters byte by byte and notes for each copied byte the line it came from. Code that later
 * reads the parameters can thus report a bare position, which lineAt and where turn back into a
 * file line. The first error ends the parse, and the statements read before it are not returned.
 */
#include "tools/korvbase/description.h"

namespace korvbase {

namespace {
bool isWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Holds a view of the text and a reference to the file name, so both must outlive the cursor. Only
// get moves forward, which keeps the line count right. It does no bounds check, so callers test
// atEnd or peek first.
class Cursor {
public:
    Cursor(std::string_view t, const std::string& f) : text_(t), file_(f) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    int line() const { return line_; }
    char get() {
        const char c = text_[pos_++];
        if (c == '\n')
            ++line_;
        return c;
    }
    // Passes blanks, line breaks and comments.
    void skipSpace() {
        while (!atEnd()) {
            const char c = peek();
            if (isSpace(c)) {
                get();
            } else if (c == '#') {
                while (!atEnd() && peek() != '\n')
                    get();
            } else {
                break;
            }
        }
    }
    std::string word() {
        std::string w;
        while (!atEnd() && isWordChar(peek()))
            w.push_back(get());
        return w;
    }
    platform::Error error(int line, const std::string& what) const {
        return platform::Error{file_ + ":" + std::to_string(line) + ": " + what};
    }

private:
    std::string_view text_;
    const std::string& file_;
    std::size_t pos_ = 0;
    int line_ = 1;
};
} // namespace

int Statement::lineAt(int pos) const {
    // A position past the last byte gets the last byte's line; a negative position or empty
    // parameters give the line of the class word.
    if (pos >= 0 && static_cast<std::size_t>(pos) < paramLines.size())
        return paramLines[pos];
    if (!paramLines.empty() && pos >= 0)
        return paramLines.back();
    return line;
}

std::string Statement::where(int pos) const {
    return file + ":" + std::to_string(lineAt(pos)) + ": " + cls + " " + name + ": ";
}

platform::Result<std::vector<Statement>> parseDescriptions(std::string_view text, const std::string& file) {
    std::vector<Statement> out;
    Cursor cur(text, file);
    for (;;) {
        cur.skipSpace();
        if (cur.atEnd())
            break;
        Statement st;
        st.file = file;
        st.line = cur.line();
        st.cls = cur.word();
        if (st.cls.empty())
            return cur.error(cur.line(), std::string("expected a class name, found '") + cur.peek() + "'");
        cur.skipSpace();
        if (cur.peek() == '"') {
            cur.get();
            while (!cur.atEnd() && cur.peek() != '"' && cur.peek() != '\n')
                st.name.push_back(cur.get());
            if (cur.peek() != '"')
                return cur.error(st.line, st.cls + ": the name's closing '\"' is missing");
            cur.get();
        } else {
            st.name = cur.word();
        }
        if (st.name.empty())
            return cur.error(cur.line(), st.cls + ": expected the object's name (a word or a quoted text)");
        cur.skipSpace();
        if (cur.peek() != '=')
            return cur.error(cur.line(), st.cls + " " + st.name + ": expected '=' after the name");
        cur.get();
        bool quoted = false;
        int quoteLine = 0;
        bool ended = false;
        while (!cur.atEnd()) {
            const char c = cur.peek();
            if (!quoted && c == ';') {
                cur.get();
                ended = true;
                break;
            }
            if (!quoted && c == '#') {
                // skipSpace also passes the blanks and comments that follow, so the whole run
                // becomes one blank, which still separates the words on either side.
                cur.skipSpace(); // a comment inside the parameters
                st.params.push_back(' ');
                st.paramLines.push_back(cur.line());
                continue;
            }
            // Taken before get, which moves to the next line when it consumes a line break.
            const int line = cur.line();
            cur.get();
            if (c == '"') {
                quoted = !quoted;
                quoteLine = line;
            }
            // The parameters are later read as a C string, which a NUL would cut short.
            if (c == '\0')
                return cur.error(line, st.cls + " " + st.name + ": a NUL byte in the parameters");
            // Each push to params is paired with one to paramLines, so the two stay equally long;
            // CR LF becomes two blanks.
            st.params.push_back(c == '\n' || c == '\r' ? ' ' : c);
            st.paramLines.push_back(line);
        }
        // Tested before the missing ';', because an open quote swallows every later ';' and would
        // otherwise be reported as that.
        if (quoted)
            return cur.error(quoteLine, st.cls + " " + st.name + ": a quoted text is not closed");
        if (!ended)
            return cur.error(st.line, st.cls + " " + st.name + ": the statement does not end with ';'");
        out.push_back(std::move(st));
    }
    return out;
}

} // namespace korvbase
