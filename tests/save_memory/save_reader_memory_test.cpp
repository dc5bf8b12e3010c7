// What reading a stored save costs in memory, measured by counting every allocation: hostile
// records built to make the reader copy one text many times, many long texts, arrays made of null
// runs, and the longest text a slot is read from. One decode may allocate at most four times the
// bytes it is given plus 1 MiB. The counter replaces the global allocation functions of this test
// program only, so the same test runs under AddressSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "saves/base64.h"
#include "saves/nrbf.h"
#include "saves/save_data.h"
#include "saves/save_text.h"

namespace {

// Every block carries its size in front of it, so a free knows what it gives back.
constexpr size_t kHeader = 16;
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_total{0};  // bytes allocated while counting

void* Allocate(size_t n) {
  void* p = std::malloc(n + kHeader);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  if (g_counting.load(std::memory_order_relaxed)) g_total.fetch_add(n, std::memory_order_relaxed);
  return static_cast<char*>(p) + kHeader;
}
void Release(void* p) {
  if (p) std::free(static_cast<char*>(p) - kHeader);
}

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace ld {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes allocated by `fn`, freed or not.
template <class Fn>
size_t Allocated(Fn&& fn) {
  g_total = 0;
  g_counting = true;
  fn();
  g_counting = false;
  return g_total.load();
}

size_t Allowed(size_t input) { return 4 * input + (size_t{1} << 20); }

constexpr int kLongest = nrbf::kMaxArrayLength;

// Every array as long as the reader allows, every text entry filled by `text(kind, i)`.
template <class TextFn>
SaveData WithTexts(int length, TextFn text) {
  SaveData r;
  StringArray* arrays[] = {&r.sEtcFront, &r.sEtcBack, &r.sPet, &r.sSpeechBubble, &r.sSpeechBubbleText, &r.sFont};
  for (size_t k = 0; k < 6; ++k) {
    arrays[k]->resize(static_cast<size_t>(length));
    for (size_t i = 0; i < arrays[k]->size(); ++i) (*arrays[k])[i] = text(k, i);
  }
  return r;
}

// A LengthPrefixedString.
Bytes Lps(size_t n, char fill) {
  Bytes out;
  for (size_t v = n;; v >>= 7) {
    out.push_back(static_cast<uint8_t>((v & 0x7F) | (v >> 7 ? 0x80 : 0)));
    if (!(v >> 7)) break;
  }
  out.insert(out.end(), n, static_cast<uint8_t>(fill));
  return out;
}

// The message of `r`, with its one text "#" (written once, referred to everywhere else) made
// `length` bytes long. Building the record with the long text itself would cost the test what
// it costs a reader that copies.
Bytes MessageWithLongText(const SaveData& r, size_t length) {
  Bytes m = nrbf::WriteMessage(r);
  for (size_t i = 5; i + 1 < m.size(); ++i) {
    if (m[i - 5] == 0x06 && m[i] == 1 && m[i + 1] == '#') {
      const Bytes text = Lps(length, 'x');
      m.erase(m.begin() + static_cast<long>(i), m.begin() + static_cast<long>(i) + 2);
      m.insert(m.begin() + static_cast<long>(i), text.begin(), text.end());
      return m;
    }
  }
  ADD_FAILURE() << "no text to lengthen";
  return m;
}

struct Hostile {
  const char* name;
  Bytes message;
  bool reads;  // whether the record is small enough in memory to be read at all
};

std::vector<Hostile> HostileRecords() {
  std::vector<Hostile> out;
  const SaveData everywhere = WithTexts(kLongest, [](size_t, size_t) { return std::string("#"); });
  out.push_back({"one text referenced from every entry of every array", MessageWithLongText(everywhere, 4000), false});
  // The longest stored text a slot is read from: the same, with the text as long as fits.
  SaveData largest = everywhere;
  for (auto* s : {&largest.sHairBack, &largest.sEye, &largest.sShirt, &largest.sAccBag}) *s = "#";
  const size_t room = kMaxSaveTextLength / 4 * 3 - nrbf::WriteMessage(largest).size() - 8;
  out.push_back({"the longest text a slot is read from, one text referenced everywhere",
                 MessageWithLongText(largest, room), false});
  SaveData members;
  ForEachSaveDataField(members, [&](const char*, auto& f) {
    if constexpr (std::is_same_v<std::decay_t<decltype(f)>, NullableString>) f = "#";
  });
  out.push_back({"every text member referring to one long text", MessageWithLongText(members, 400000), false});
  out.push_back({"many distinct long texts",
                 nrbf::WriteMessage(WithTexts(
                     2000, [](size_t k, size_t i) { return std::to_string(k * 100000 + i) + std::string(90, 'd'); })),
                 true});
  out.push_back({"the longest arrays, all null",
                 nrbf::WriteMessage(WithTexts(kLongest, [](size_t, size_t) { return NullableString(); })), false});
  return out;
}

// The largest record the game itself writes: 300 items of every kind, every bubble with 40 Thai
// characters (three bytes each) of its own.
SaveData LargestGameRecord() {
  SaveData r;
  r.InitItems(300);
  r.iCountEtcFront = r.iCountEtcBack = r.iCountPet = r.iCountSpeechBubble = r.iCountFont = 300;
  for (size_t i = 0; i < 300; ++i) {
    const std::string n = std::to_string(1000 + i);
    r.sEtcFront[i] = "S" + n;
    r.sEtcBack[i] = "T" + n;
    r.sPet[i] = "U" + n;
    r.sSpeechBubble[i] = "V" + n;
    r.sFont[i] = "W" + n;
    std::string text;
    for (int c = 0; c < 39; ++c) text += "ก";
    r.sSpeechBubbleText[i] = text + std::to_string(i % 10);
  }
  return r;
}

TEST(SaveReaderMemory, HostileRecordsStayWithinTheBoundAndReadAsUnreadable) {
  for (const Hostile& h : HostileRecords()) {
    SCOPED_TRACE(h.name);
    const Bytes& message = h.message;
    const std::string text = base64::Encode(message);
    ASSERT_LE(text.size(), kMaxSaveTextLength);

    bool read = false;
    const size_t by_reader = Allocated([&] { read = nrbf::ReadMessage(message).has_value(); });
    EXPECT_LE(by_reader, Allowed(message.size())) << message.size() << " message bytes";
    EXPECT_EQ(read, h.reads);

    bool decoded = false;
    const size_t by_decode = Allocated([&] { decoded = DecodeSaveText(text, 300).has_value(); });
    EXPECT_LE(by_decode, Allowed(text.size())) << text.size() << " text bytes";
    EXPECT_EQ(decoded, h.reads);
    if (std::getenv("LD_PRINT_FIGURES"))
      std::printf("%s: message %zu B, read %zu B; text %zu B, decode %zu B\n", h.name, message.size(), by_reader,
                  text.size(), by_decode);
  }
}

TEST(SaveReaderMemory, TextsAboveTheLongestReadCostNothing) {
  const std::string text = base64::Encode(Bytes(kMaxSaveTextLength / 4 * 3 + 3, 0));
  ASSERT_GT(text.size(), kMaxSaveTextLength);
  bool decoded = true;
  EXPECT_EQ(Allocated([&] { decoded = DecodeSaveText(text, 300).has_value(); }), size_t{0});
  EXPECT_FALSE(decoded);
}

TEST(SaveReaderMemory, TheLargestRecordTheGameWritesReadsWellWithinItsAllowance) {
  const SaveData r = LargestGameRecord();
  const std::string text = EncodeSaveText(r);
  std::optional<SaveData> back;
  const size_t used = Allocated([&] { back = DecodeSaveText(text, 300); });
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == r);
  EXPECT_LE(used, Allowed(text.size()));
  // Its reading is far from the reader's own limit, so no real record comes near it.
  const Bytes message = nrbf::WriteMessage(r);
  EXPECT_LE(Allocated([&] { back = nrbf::ReadMessage(message); }), nrbf::ReadBudget(message.size()) / 2);
}

}  // namespace
}  // namespace ld
