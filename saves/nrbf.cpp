// Writer and strict reader of the save record's [MS-NRBF] byte form.
//
//   1. Record and type codes of the format, and how each field type is declared
//   2. Writer
//   3. Reader: a bounds-checked cursor, then the records of the SaveData shape
#include "saves/nrbf.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>

namespace ld::nrbf {

static_assert(std::endian::native == std::endian::little, "the byte form is little-endian, read and written as it lies");
static_assert(sizeof(int) == sizeof(int32_t));

// ---------------------------------------------------------------------------------------------
// 1. Codes
// ---------------------------------------------------------------------------------------------

namespace {

enum Record : uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleString = 17,
};

enum BinaryType : uint8_t { kPrimitive = 0, kString = 1, kStringArray = 6, kPrimitiveArray = 7 };
enum PrimitiveType : uint8_t { kNoPrimitive = 0, kBoolean = 1, kInt32 = 8 };
enum BinaryArrayType : uint8_t { kSingle = 0, kSingleOffset = 3 };

constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kFirstFreeId = 3;

// How a field type is declared in the class record: its binary type and, for numbers, flags
// and their arrays, the primitive type.
struct Declared {
  BinaryType binary;
  PrimitiveType primitive;
};
template <class T>
constexpr Declared DeclaredAs() {
  if constexpr (std::is_same_v<T, int>) return {kPrimitive, kInt32};
  else if constexpr (std::is_same_v<T, bool>) return {kPrimitive, kBoolean};
  else if constexpr (std::is_same_v<T, NullableString>) return {kString, kNoPrimitive};
  else if constexpr (std::is_same_v<T, StringArray>) return {kStringArray, kNoPrimitive};
  else if constexpr (std::is_same_v<T, IntArray>) return {kPrimitiveArray, kInt32};
  else {
    static_assert(std::is_same_v<T, BoolArray>, "a save record field of a type the format does not declare");
    return {kPrimitiveArray, kBoolean};
  }
}

template <class T>
using Plain = std::decay_t<T>;

// ---------------------------------------------------------------------------------------------
// 2. Writer
// ---------------------------------------------------------------------------------------------

class Writer {
 public:
  std::vector<uint8_t> out;

  void U8(uint8_t v) { out.push_back(v); }
  void I32(int32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);  // little-endian, as the format is
    out.insert(out.end(), b, b + 4);
  }
  // LengthPrefixedString: the UTF-8 byte count in 7-bit groups, low first, then the bytes.
  void Text(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      U8(n ? b | 0x80 : b);
    } while (n);
    out.insert(out.end(), s.begin(), s.end());
  }

  // A text value: null, a reference to the same text written before, or a new string record.
  void StringValue(const NullableString& s) {
    if (!s) return U8(kObjectNull);
    int32_t& id = string_ids_.IdOf(*s);
    if (id) {
      U8(kMemberReference);
      return I32(id);
    }
    id = next_id_++;
    U8(kBinaryObjectString);
    I32(id);
    Text(*s);
  }
  void Nulls(size_t n) {
    if (n == 1) {
      U8(kObjectNull);
    } else if (n < 256) {
      U8(kObjectNullMultiple256);
      U8(static_cast<uint8_t>(n));
    } else {
      U8(kObjectNullMultiple);
      I32(static_cast<int32_t>(n));
    }
  }

  // A member that holds an array: a reference now, the array record after the class record.
  template <class Array>
  void ArrayReference(const Array& a) {
    const int32_t id = next_id_++;
    pending_.push_back({id, &a});
    U8(kMemberReference);
    I32(id);
  }
  void PendingArrays() {
    for (const auto& [id, array] : pending_) std::visit([this, id = id](const auto* a) { ArrayRecord(id, *a); }, array);
  }

 private:
  void ArrayRecord(int32_t id, const StringArray& a) {
    U8(kArraySingleString);
    I32(id);
    I32(static_cast<int32_t>(a.size()));
    size_t nulls = 0;
    for (const auto& s : a) {
      if (!s) {
        ++nulls;
        continue;
      }
      if (nulls) Nulls(nulls);
      nulls = 0;
      StringValue(s);
    }
    if (nulls) Nulls(nulls);
  }
  void ArrayRecord(int32_t id, const IntArray& a) {
    PrimitiveArrayHead(id, a.size(), kInt32);
    const auto* p = reinterpret_cast<const uint8_t*>(a.data());
    out.insert(out.end(), p, p + a.size() * sizeof(int32_t));
  }
  void ArrayRecord(int32_t id, const BoolArray& a) {
    PrimitiveArrayHead(id, a.size(), kBoolean);
    const size_t at = out.size();
    out.resize(at + a.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i]) out[at + i] = 1;
  }
  void PrimitiveArrayHead(int32_t id, size_t size, PrimitiveType type) {
    U8(kArraySinglePrimitive);
    I32(id);
    I32(static_cast<int32_t>(size));
    U8(type);
  }

  // The object id of each text written so far, by value: open addressing over views of the
  // record's own strings (the record outlives the writer), grown at half full.
  class TextIds {
   public:
    // The id slot of `text`: 0 when the text is new (the caller then sets it).
    int32_t& IdOf(std::string_view text) {
      if ((used_ + 1) * 2 > slots_.size()) Grow();
      const uint64_t h = Hash(text);
      for (size_t i = Start(h);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& s = slots_[i];
        if (!s.text.data()) {
          s.hash = h;
          s.text = text;
          ++used_;
          return s.id;
        }
        if (s.hash == h && Same(s.text, text)) return s.id;
      }
    }

   private:
    struct Slot {
      uint64_t hash = 0;
      std::string_view text;
      int32_t id = 0;
    };
    // Equal texts, compared in place: they are short, and nearly every call finds them equal.
    static bool Same(std::string_view a, std::string_view b) {
      if (a.size() != b.size()) return false;
      size_t i = 0;
      for (; i + 8 <= a.size(); i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) return false;
      }
      for (; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
      return true;
    }
    // Eight bytes a step: the texts are short item codes and bubble texts.
    static uint64_t Hash(std::string_view t) {
      constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
      uint64_t h = t.size() * kMix;
      size_t i = 0;
      for (; i + 8 <= t.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, t.data() + i, 8);
        h = (h ^ w) * kMix;
        h ^= h >> 29;
      }
      if (i < t.size()) {
        // Byte by byte into a register (a short copy through memory would stall the load).
        uint64_t w = 0;
        for (size_t k = 0; i + k < t.size(); ++k) w |= uint64_t{static_cast<unsigned char>(t[i + k])} << (8 * k);
        h = (h ^ w) * kMix;
        h ^= h >> 29;
      }
      return h | 1;
    }
    // The high bits: the lowest is always set.
    size_t Start(uint64_t h) const { return static_cast<size_t>(h >> 40) & (slots_.size() - 1); }
    void Grow() {
      std::vector<Slot> old(std::max<size_t>(64, slots_.size() * 2));
      old.swap(slots_);
      for (const Slot& s : old) {
        if (!s.text.data()) continue;
        size_t i = Start(s.hash);
        while (slots_[i].text.data()) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = s;
      }
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
  };

  int32_t next_id_ = kFirstFreeId;
  TextIds string_ids_;
  struct Pending {
    int32_t id;
    std::variant<const StringArray*, const IntArray*, const BoolArray*> array;
  };
  std::vector<Pending> pending_;
};

// The class record's member names, then their binary types, then the primitive types of those
// that have one: the same bytes in every record, made once.
const std::vector<uint8_t>& MemberDeclarations() {
  static const std::vector<uint8_t> bytes = [] {
    Writer w;
    const SaveData record;
    ForEachSaveDataField(record, [&](const char* name, const auto&) { w.Text(name); });
    ForEachSaveDataField(record, [&](const char*, const auto& f) { w.U8(DeclaredAs<Plain<decltype(f)>>().binary); });
    ForEachSaveDataField(record, [&](const char*, const auto& f) {
      constexpr PrimitiveType p = DeclaredAs<Plain<decltype(f)>>().primitive;
      if constexpr (p != kNoPrimitive) w.U8(p);
    });
    return std::move(w.out);
  }();
  return bytes;
}

}  // namespace

std::vector<uint8_t> WriteMessage(const SaveData& record) {
  std::vector<uint8_t> out;
  WriteMessageInto(record, out);
  return out;
}

void WriteMessageInto(const SaveData& record, std::vector<uint8_t>& out) {
  Writer w;
  w.out = std::move(out);
  w.out.clear();
  w.out.reserve(StreamCapacity(16000));
  w.U8(kSerializedStreamHeader);
  w.I32(kRootId);
  w.I32(kHeaderId);
  w.I32(1);  // major version
  w.I32(0);  // minor version

  w.U8(kBinaryLibrary);
  w.I32(kLibraryId);
  w.Text(kLibraryName);

  w.U8(kClassWithMembersAndTypes);
  w.I32(kRootId);
  w.Text(kClassName);
  w.I32(kSaveDataFieldCount);
  const auto& declarations = MemberDeclarations();
  w.out.insert(w.out.end(), declarations.begin(), declarations.end());
  w.I32(kLibraryId);

  ForEachSaveDataField(record, [&](const char*, const auto& f) {
    using T = Plain<decltype(f)>;
    if constexpr (std::is_same_v<T, int>) {
      w.I32(f);
    } else if constexpr (std::is_same_v<T, bool>) {
      w.U8(f ? 1 : 0);
    } else if constexpr (std::is_same_v<T, NullableString>) {
      w.StringValue(f);
    } else {
      w.ArrayReference(f);
    }
  });
  w.PendingArrays();
  w.U8(kMessageEnd);
  out = std::move(w.out);
}

size_t StreamCapacity(size_t size) {
  size_t capacity = 256;
  while (capacity < size) capacity *= 2;
  return capacity;
}

std::vector<uint8_t> WholeStreamBuffer(std::vector<uint8_t> message) {
  message.resize(StreamCapacity(message.size()), 0);
  return message;
}

// ---------------------------------------------------------------------------------------------
// 3. Reader
// ---------------------------------------------------------------------------------------------

namespace {

// What one read may still allocate. Every buffer the reader makes, for its own bookkeeping and for
// the record it hands back, is charged here before it is made; a message that would need more is
// refused. Nothing is given back, so the sum of all charges is what the read allocated at most.
class Budget {
 public:
  explicit Budget(size_t bytes) : left_(bytes) {}
  bool Charge(size_t bytes) {
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
  }

 private:
  size_t left_;
};

// Reads little-endian values from a byte range. A read past the end, or a text that is not valid
// UTF-8, marks the cursor failed; every later read then fails too and yields 0.
class Cursor {
 public:
  // Where a text's bytes lie in the message; texts are only copied once they are resolved.
  struct Span {
    uint32_t offset = 0, size = 0;
  };

  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  void Fail() { ok_ = false; }
  size_t remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }

  uint8_t U8() {
    if (remaining() < 1) return Fail(), 0;
    return bytes_[pos_++];
  }
  int32_t I32() {
    if (remaining() < 4) return Fail(), 0;
    int32_t v;
    std::memcpy(&v, bytes_.data() + pos_, 4);
    pos_ += 4;
    return v;
  }
  // Moves past `expected` when the next bytes are exactly it; otherwise stays.
  bool SkipIfNext(const std::vector<uint8_t>& expected) {
    if (remaining() < expected.size() || std::memcmp(bytes_.data() + pos_, expected.data(), expected.size()) != 0)
      return false;
    pos_ += expected.size();
    return true;
  }
  // The next `n` bytes, or nullptr (and failed) when fewer are left.
  const uint8_t* Take(size_t n) {
    if (remaining() < n) return Fail(), nullptr;
    const uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
  }
  // A Boolean is one byte, 0 or 1.
  bool Bool() {
    const uint8_t b = U8();
    if (b > 1) Fail();
    return b == 1;
  }
  // A LengthPrefixedString: at most five 7-bit groups, a length that fits in 31 bits and in the
  // bytes left, and valid UTF-8.
  Span TextSpan() {
    uint32_t n = 0;
    for (int k = 0;; ++k) {
      const uint8_t b = U8();
      if (!ok_ || (k == 4 && b > 0x07)) return Fail(), Span();
      n |= uint32_t{static_cast<uint8_t>(b & 0x7F)} << (7 * k);
      if (!(b & 0x80)) break;
    }
    if (n > remaining()) return Fail(), Span();
    const Span s{static_cast<uint32_t>(pos_), n};
    pos_ += n;
    if (!ValidUtf8(View(s))) return Fail(), Span();
    return s;
  }
  std::string_view Text() { return View(TextSpan()); }
  std::string_view View(Span s) const { return {reinterpret_cast<const char*>(bytes_.data()) + s.offset, s.size}; }

 private:
  static bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c < 0x80) {
        ++i;
        continue;
      }
      int extra = 0;
      uint32_t cp = 0, min = 0;
      if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F, min = 0x80;
      else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F, min = 0x800;
      else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07, min = 0x10000;
      else return false;
      if (s.size() - i <= static_cast<size_t>(extra)) return false;
      for (int k = 1; k <= extra; ++k) {
        const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((d & 0xC0) != 0x80) return false;
        cp = cp << 6 | (d & 0x3F);
      }
      if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
      i += static_cast<size_t>(extra) + 1;
    }
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Everything read so far: the texts and arrays by object id, and the members left to resolve once
// the message is complete (references may point forward, to arrays that follow the class record).
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, size_t budget) : c_(bytes), budget_(budget) {
    libraries_.reserve(kMaxLibraries);
    arrays_.reserve(kMaxArrays);
    fixups_.reserve(kSaveDataFieldCount);
  }

  std::optional<SaveData> Read() {
    if (!Header()) return std::nullopt;
    bool have_class = false;
    for (;;) {
      const uint8_t type = c_.U8();
      if (!c_.ok()) return std::nullopt;
      bool fine = false;
      switch (type) {
        case kBinaryLibrary: fine = Library(); break;
        case kClassWithMembersAndTypes:
          fine = !have_class && ClassRecord();
          have_class = true;
          break;
        case kArraySingleString: fine = have_class && StringArrayRecord(); break;
        case kArraySinglePrimitive: fine = have_class && PrimitiveArrayRecord(); break;
        case kBinaryArray: fine = have_class && GeneralArrayRecord(); break;
        case kMessageEnd: return have_class && Resolve() ? std::optional<SaveData>(std::move(record_)) : std::nullopt;
        default: return std::nullopt;
      }
      if (!fine || !c_.ok()) return std::nullopt;
    }
  }

 private:
  struct TextRecord {
    int32_t id;
    Cursor::Span text;
  };
  // An array record as read: texts as object ids (0 for null) until they are resolved.
  struct Array {
    int32_t id = 0;
    BinaryType element = kString;  // kString, or kPrimitive with `primitive`
    PrimitiveType primitive = kNoPrimitive;
    std::vector<int32_t> texts;
    IntArray ints;
    BoolArray bools;
    bool referenced = false;
    // The record field its values were moved into by the first reference; a later reference copies
    // from there.
    const IntArray* ints_at = nullptr;
    const BoolArray* bools_at = nullptr;
  };
  // A member whose value is an object that may only follow later in the message.
  struct Fixup {
    std::variant<NullableString*, StringArray*, IntArray*, BoolArray*> field;
    int32_t ref;
  };

  static constexpr size_t kMaxLibraries = 8;
  static constexpr size_t kMaxArrays = 21;  // one per array member of the record

  bool Header() {
    if (c_.U8() != kSerializedStreamHeader) return false;
    root_id_ = c_.I32();
    c_.I32();  // header id: -1 from every writer, not used
    const int32_t major = c_.I32();
    const int32_t minor = c_.I32();
    return c_.ok() && root_id_ > 0 && major == 1 && minor == 0;
  }

  bool Library() {
    const int32_t id = c_.I32();
    c_.TextSpan();  // the name: any library may hold the class
    if (!c_.ok() || id <= 0 || libraries_.size() >= kMaxLibraries) return false;
    if (std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end()) return false;
    libraries_.push_back(id);
    return true;
  }

  bool KnownLibrary(int32_t id) const { return std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end(); }

  bool ClassRecord() {
    const int32_t id = c_.I32();
    if (!c_.ok() || id != root_id_) return false;
    if (c_.Text() != kClassName || c_.I32() != kSaveDataFieldCount) return false;
    bool fine = true;
    // Every writer declares the members with the same bytes (a name's length could be written
    // with more 7-bit groups than it needs, which the careful way still takes).
    const auto& declarations = MemberDeclarations();
    if (!c_.SkipIfNext(declarations)) {
      ForEachSaveDataField(record_, [&](const char* name, const auto&) { fine = fine && c_.Text() == name; });
      ForEachSaveDataField(record_, [&](const char*, const auto& f) {
        fine = fine && c_.U8() == DeclaredAs<Plain<decltype(f)>>().binary;
      });
      ForEachSaveDataField(record_, [&](const char*, const auto& f) {
        constexpr PrimitiveType p = DeclaredAs<Plain<decltype(f)>>().primitive;
        if constexpr (p != kNoPrimitive) fine = fine && c_.U8() == p;
      });
    }
    if (!fine || !c_.ok() || !KnownLibrary(c_.I32())) return false;

    ForEachSaveDataField(record_, [&](const char*, auto& f) {
      using T = Plain<decltype(f)>;
      if (!fine || !c_.ok()) return;
      if constexpr (std::is_same_v<T, int>) {
        f = c_.I32();
      } else if constexpr (std::is_same_v<T, bool>) {
        f = c_.Bool();
      } else if constexpr (std::is_same_v<T, NullableString>) {
        int32_t ref = 0;
        fine = StringValue(c_.U8(), ref);
        fixups_.push_back({&f, ref});
      } else {
        const uint8_t type = c_.U8();
        if (type == kObjectNull) return f.clear();
        const int32_t ref = c_.I32();
        fine = type == kMemberReference && ref > 0;
        fixups_.push_back({&f, ref});
      }
    });
    return fine && c_.ok();
  }

  // Room for one more element in `v`, growing by doubling; each new buffer is charged.
  template <class T>
  bool RoomForOneMore(std::vector<T>& v) {
    if (v.size() < v.capacity()) return true;
    const size_t want = std::max(v.capacity() * 2, size_t{64});
    if (!budget_.Charge(want * sizeof(T))) return false;
    v.reserve(want);
    return true;
  }

  // A text value after its record type byte: a new string, a reference, or null (ref 0).
  bool StringValue(uint8_t type, int32_t& ref) {
    switch (type) {
      case kBinaryObjectString: {
        ref = c_.I32();
        const Cursor::Span text = c_.TextSpan();
        if (!c_.ok() || ref <= 0 || !RoomForOneMore(texts_)) return false;
        texts_.push_back({ref, text});
        return true;
      }
      case kMemberReference: ref = c_.I32(); return c_.ok() && ref > 0;
      case kObjectNull: ref = 0; return true;
      default: return false;
    }
  }

  // A new array of `length` elements; the length is checked before anything is allocated.
  Array* NewArray(int32_t id, int32_t length) {
    if (!c_.ok() || arrays_.size() >= kMaxArrays || length < 0 || length > kMaxArrayLength || id <= 0) return nullptr;
    arrays_.emplace_back().id = id;
    return &arrays_.back();
  }

  // `length` text elements; runs of nulls may come as one record.
  bool TextElements(Array& a, int32_t length) {
    const auto n = static_cast<size_t>(length);
    if (!budget_.Charge(n * sizeof(int32_t))) return false;
    a.texts.reserve(n);
    while (a.texts.size() < n) {
      const uint8_t type = c_.U8();
      int64_t nulls = 0;
      if (type == kObjectNullMultiple256) nulls = c_.U8();
      else if (type == kObjectNullMultiple) nulls = c_.I32();
      if (type == kObjectNullMultiple256 || type == kObjectNullMultiple) {
        if (!c_.ok() || nulls < 1 || nulls > length - static_cast<int64_t>(a.texts.size())) return false;
        a.texts.insert(a.texts.end(), static_cast<size_t>(nulls), 0);
        continue;
      }
      int32_t ref = 0;
      if (!StringValue(type, ref) || !c_.ok()) return false;
      a.texts.push_back(ref);
    }
    return true;
  }

  // `length` raw values of an Int32 or Boolean array, after checking that they are all there.
  bool PrimitiveElements(Array& a, int32_t length) {
    const auto n = static_cast<size_t>(length);
    if (a.primitive == kInt32) {
      if (c_.remaining() / 4 < n || !budget_.Charge(n * sizeof(int))) return false;
      a.ints.resize(n);
      if (n) std::memcpy(a.ints.data(), c_.Take(n * 4), n * 4);
    } else if (a.primitive == kBoolean) {
      if (c_.remaining() < n || !budget_.Charge(BoolBytes(n))) return false;
      const uint8_t* b = c_.Take(n);
      uint8_t above = 0;  // a Boolean is one byte, 0 or 1
      for (size_t i = 0; i < n; ++i) above |= b[i];
      if (above > 1) return false;
      a.bools.assign(n, false);
      for (size_t i = 0; i < n; ++i)
        if (b[i]) a.bools[i] = true;
    } else {
      return false;
    }
    a.element = kPrimitive;
    return c_.ok();
  }
  // What a packed Boolean array of n entries takes, rounded up to whole words.
  static size_t BoolBytes(size_t n) { return (n + 63) / 64 * 8; }

  bool StringArrayRecord() {
    const int32_t id = c_.I32();
    const int32_t length = c_.I32();
    Array* a = NewArray(id, length);
    return a && TextElements(*a, length);
  }

  bool PrimitiveArrayRecord() {
    const int32_t id = c_.I32();
    const int32_t length = c_.I32();
    Array* a = NewArray(id, length);
    if (!a) return false;
    a->primitive = static_cast<PrimitiveType>(c_.U8());
    return c_.ok() && PrimitiveElements(*a, length);
  }

  // The general array record, as long as it describes a one-dimensional, zero-based array of
  // texts, Int32 or Boolean values.
  bool GeneralArrayRecord() {
    const int32_t id = c_.I32();
    const uint8_t kind = c_.U8();
    const int32_t rank = c_.I32();
    const int32_t length = c_.I32();
    if (!c_.ok() || (kind != kSingle && kind != kSingleOffset) || rank != 1) return false;
    if (kind == kSingleOffset && c_.I32() != 0) return false;
    Array* a = NewArray(id, length);
    if (!a) return false;
    const uint8_t element = c_.U8();
    if (element == kString) return TextElements(*a, length);
    if (element != kPrimitive) return false;
    a->primitive = static_cast<PrimitiveType>(c_.U8());
    return c_.ok() && PrimitiveElements(*a, length);
  }

  // Texts are sorted by id once the message is complete, and then, when their ids are dense
  // enough (as every writer numbers them), also indexed by id.
  const TextRecord* FindText(int32_t id) const {
    if (!text_index_.empty()) {
      if (id < 0 || static_cast<size_t>(id) >= text_index_.size()) return nullptr;
      const int32_t at = text_index_[static_cast<size_t>(id)];
      return at < 0 ? nullptr : &texts_[static_cast<size_t>(at)];
    }
    auto it = std::lower_bound(texts_.begin(), texts_.end(), id, [](const TextRecord& t, int32_t v) { return t.id < v; });
    return it != texts_.end() && it->id == id ? &*it : nullptr;
  }
  void IndexTexts() {
    if (texts_.empty()) return;
    const auto top = static_cast<size_t>(texts_.back().id);
    if (top > 4 * texts_.size() + 256 || !budget_.Charge((top + 1) * sizeof(int32_t))) return;
    text_index_.assign(top + 1, -1);
    for (size_t i = 0; i < texts_.size(); ++i) text_index_[static_cast<size_t>(texts_[i].id)] = static_cast<int32_t>(i);
  }
  Array* FindArray(int32_t id) {
    for (auto& a : arrays_)
      if (a.id == id) return &a;
    return nullptr;
  }

  // Each reference gets its own copy of the text, so a long text referenced from many places is
  // charged for every copy; a short one lives inside the string object and costs nothing more.
  bool ResolveText(int32_t ref, NullableString& out) {
    if (ref == 0) return out.reset(), true;
    const TextRecord* t = FindText(ref);
    if (!t) return false;
    static const size_t kInline = std::string().capacity();
    if (t->text.size > kInline && !budget_.Charge(size_t{t->text.size} + 1)) return false;
    out.emplace(c_.View(t->text));
    return true;
  }

  Array* Referenced(int32_t ref) {
    Array* a = FindArray(ref);
    if (a) a->referenced = true;
    return a;
  }
  bool ResolveArray(int32_t ref, StringArray& out) {
    Array* a = Referenced(ref);
    if (!a || a->element != kString || !budget_.Charge(a->texts.size() * sizeof(NullableString))) return false;
    out.assign(a->texts.size(), std::nullopt);
    for (size_t i = 0; i < a->texts.size(); ++i)
      if (!ResolveText(a->texts[i], out[i])) return false;
    return true;
  }
  bool ResolveArray(int32_t ref, IntArray& out) {
    Array* a = Referenced(ref);
    if (!a || a->element != kPrimitive || a->primitive != kInt32) return false;
    if (!budget_.Charge(a->ints.size() * sizeof(int))) return false;
    // The first reference takes the array itself; a later one to the same array, a copy.
    if (a->ints_at) out = *a->ints_at;
    else out = std::move(a->ints), a->ints_at = &out;
    return true;
  }
  bool ResolveArray(int32_t ref, BoolArray& out) {
    Array* a = Referenced(ref);
    if (!a || a->element != kPrimitive || a->primitive != kBoolean) return false;
    if (!budget_.Charge(BoolBytes(a->bools.size()))) return false;
    if (a->bools_at) out = *a->bools_at;
    else out = std::move(a->bools), a->bools_at = &out;
    return true;
  }

  // Every object id names one object: the class, a text or an array.
  bool IdsUnique() {
    std::sort(texts_.begin(), texts_.end(), [](const TextRecord& a, const TextRecord& b) { return a.id < b.id; });
    for (size_t i = 1; i < texts_.size(); ++i)
      if (texts_[i].id == texts_[i - 1].id) return false;
    IndexTexts();
    if (FindText(root_id_)) return false;
    for (size_t i = 0; i < arrays_.size(); ++i) {
      const int32_t id = arrays_[i].id;
      if (id == root_id_ || FindText(id)) return false;
      for (size_t j = 0; j < i; ++j)
        if (arrays_[j].id == id) return false;
    }
    return true;
  }

  bool Resolve() {
    if (!IdsUnique()) return false;
    for (const Fixup& fix : fixups_)
      if (!std::visit([this, &fix](auto* field) { return Resolve(fix.ref, *field); }, fix.field)) return false;
    for (const auto& a : arrays_)
      if (!a.referenced) return false;
    return true;
  }
  bool Resolve(int32_t ref, NullableString& out) { return ResolveText(ref, out); }
  template <class A>
  bool Resolve(int32_t ref, A& out) {
    return ResolveArray(ref, out);
  }

  Cursor c_;
  Budget budget_;
  int32_t root_id_ = 0;
  SaveData record_;
  std::vector<int32_t> libraries_;
  std::vector<TextRecord> texts_;
  std::vector<int32_t> text_index_;  // position in texts_ by id, -1 for none; empty: search
  std::vector<Array> arrays_;
  std::vector<Fixup> fixups_;
};

}  // namespace

size_t ReadBudget(size_t message_size) { return kBudgetPerByte * message_size + kBudgetBase; }

std::optional<SaveData> ReadMessage(std::span<const uint8_t> bytes) {
  return Reader(bytes, ReadBudget(bytes.size())).Read();
}

}  // namespace ld::nrbf
