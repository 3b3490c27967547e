/*
 * Splits INI text into sections, keys and values a byte at a time, so blocks may break anywhere.
 * Reader holds its place in the line in line_, gathers names in text_ and values in value_, and
 * asks the Handler at the "=" whether to keep what follows. EndLine then reports the finished
 * header or value. EachValue runs this over a whole text, accepting one section's keys.
 */
#include "shortcut/ini.h"

#include "text/text.h"

namespace ini {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

void TrimRight(std::string* s) {
  size_t n = s->size();
  while (n > 0 && Blank((*s)[n - 1])) --n;
  s->resize(n);
}

}  // namespace

void Reader::Feed(const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) Byte(data[i]);
}

void Reader::Byte(char c) {
  if (bom_ < 3) {
    if (c == "\xEF\xBB\xBF"[bom_]) {
      ++bom_;
      return;
    }
    // Part of a mark only: the first line starts with other characters.
    if (bom_ > 0) line_ = kSkip;
    bom_ = 3;
  }
  if (after_cr_) {
    after_cr_ = false;
    if (c == '\n') return;
  }
  if (c == '\r' || c == '\n') {
    after_cr_ = c == '\r';
    EndLine();
    return;
  }
  switch (line_) {
    case kLead:
      if (Blank(c)) return;
      text_.clear();
      blanks_ = 0;
      long_ = false;
      line_ = c == '[' ? kHeader : kKey;
      // The key's first character is read again in the new state, so a line starting with "=" has
      // an empty key.
      if (c != '[') Byte(c);
      return;
    case kHeader:
      if (c == ']') {
        EndLine();
        // EndLine leaves kLead, in which text after the "]" would be read as a new line.
        line_ = kSkip;
      } else {
        AddNameChar(c);
      }
      return;
    case kKey:
      if (c != '=') {
        AddNameChar(c);
        return;
      }
      wanted_ = !long_ && handler_->Wants(text_);
      value_.clear();
      cut_ = false;
      line_ = kValue;
      return;
    case kValue:
      if (!wanted_ || (value_.empty() && Blank(c))) return;
      if (value_.size() < value_limit_) value_ += c;
      else cut_ = true;
      return;
    case kSkip:
      return;
  }
}

void Reader::AddNameChar(char c) {
  // Blanks count only once something follows them: a name is trimmed.
  if (Blank(c)) {
    if (!text_.empty()) ++blanks_;
    return;
  }
  // With 60 characters held, 3 blanks and one more make 64 and fit; a fourth blank makes 65, too
  // long.
  if (text_.size() + blanks_ + 1 > kKeyLimit) {
    long_ = true;
    return;
  }
  if (blanks_ > 0) text_.append(blanks_, ' ');
  blanks_ = 0;
  text_ += c;
}

void Reader::EndLine() {
  if (line_ == kHeader) {
    // An overlong name is told as empty, so the handler still learns that the earlier section
    // ended.
    handler_->Section(long_ ? std::string_view() : std::string_view(text_));
  } else if (line_ == kValue && wanted_) {
    TrimRight(&value_);
    handler_->Value(text_, value_, cut_);
  }
  line_ = kLead;
}

void EachValue(std::string_view text, std::string_view section,
               const std::function<void(std::string_view key,
                                        std::string_view value)>& value) {
  class Collect : public Handler {
   public:
    Collect(std::string_view section,
            const std::function<void(std::string_view, std::string_view)>& value)
        : section_(section), value_(value) {}
    void Section(std::string_view name) override {
      // Only the first section of that name counts, as for Windows.
      in_ = !seen_ && text::EqualsFolded(name, section_);
      seen_ = seen_ || in_;
    }
    bool Wants(std::string_view) override { return in_; }
    void Value(std::string_view key, std::string_view value, bool) override {
      value_(key, value);
    }

   private:
    std::string_view section_;
    const std::function<void(std::string_view, std::string_view)>& value_;
    bool in_ = false, seen_ = false;
  } collect(section, value);
  // No value can outgrow the whole text, so none is cut and Collect ignores that flag.
  Reader reader(&collect, text.size());
  reader.Feed(text.data(), text.size());
  reader.Finish();
}

}  // namespace ini
