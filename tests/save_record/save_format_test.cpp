// The stored forms of a save record: Base64, the [MS-NRBF] message (checked byte for byte against
// a hand-written message), the whole-buffer padding, round trips and the strict reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "saves/base64.h"
#include "saves/nrbf.h"
#include "saves/save_data.h"
#include "saves/save_text.h"

namespace ld {
namespace {

using Bytes = std::vector<uint8_t>;

// --- Base64 ------------------------------------------------------------------------------------

TEST(SaveBase64, EncodesAndDecodesTheRfcVectors) {
  const struct {
    const char* plain;
    const char* text;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    const std::string plain = c.plain;
    const Bytes bytes(plain.begin(), plain.end());
    EXPECT_EQ(base64::Encode(bytes), c.text) << plain;
    EXPECT_EQ(base64::Decode(c.text), bytes) << c.text;
  }
}

TEST(SaveBase64, EveryByteValueSurvives) {
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
  for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{254}, size_t{256}}) {
    Bytes part(all.begin(), all.begin() + static_cast<long>(n));
    EXPECT_EQ(base64::Decode(base64::Encode(part)), part) << n;
  }
  EXPECT_EQ(base64::Encode(all).find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
}

// What .NET's Convert.FromBase64String reads, which the stored texts come from.
TEST(SaveBase64, ReadsWhatDotNetReads) {
  const struct {
    const char* text;
    const char* plain;  // nullptr: refused
  } cases[] = {
      {"Zm9v\n", "foo"},
      {"Zm9v\r\n", "foo"},
      {" Zm 9v\t", "foo"},
      {"Zm9v\nYmFy\n", "foobar"},
      {"Zg= =", "f"},
      {"Zg==\n\n", "f"},
      {"Zm9=", "fo"},  // bits past the last byte are ignored
      {"Zh==", "f"},
      {"", ""},
      {" \n", ""},
      {"Zg=", nullptr},
      {"Zg", nullptr},
      {"Z===", nullptr},
      {"====", nullptr},
      {"Zm=v", nullptr},
      {"Zg==Zg==", nullptr},
      {"Zm9vYmFy=", nullptr},
      {"-_8=", nullptr},
      {"Zm9\x80", nullptr},
      {"Zm9v\v", nullptr},  // a vertical tab is not among the ignored characters
      {"Zm9v\xc2\xa0", nullptr},
      {"empty", nullptr},
  };
  for (const auto& c : cases) {
    const auto bytes = base64::Decode(c.text);
    if (!c.plain) {
      EXPECT_FALSE(bytes) << c.text;
      continue;
    }
    const std::string plain = c.plain;
    EXPECT_EQ(bytes, Bytes(plain.begin(), plain.end())) << c.text;
  }
}

// Long texts go through the 32-character blocks: every length and every place of a character
// outside the alphabet (or of whitespace, which only the careful way takes) must come out as
// the careful way reads it.
TEST(SaveBase64, LongTextsReadAsTheyDoByteByByte) {
  std::mt19937 random(17);
  for (size_t n : {size_t{23}, size_t{24}, size_t{25}, size_t{48}, size_t{71}, size_t{72}, size_t{200}, size_t{1001}}) {
    Bytes bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    const std::string text = base64::Encode(bytes);
    EXPECT_EQ(base64::Decode(text), bytes) << n;
    for (size_t at = 0; at < text.size(); at += 7) {
      SCOPED_TRACE(std::to_string(n) + " bytes, character " + std::to_string(at));
      for (char bad : {'-', '\x80', '=', '\0'}) {
        if (bad == '=' && at + 2 >= text.size()) continue;  // padding may stand there
        std::string broken = text;
        broken[at] = bad;
        EXPECT_FALSE(base64::Decode(broken));
      }
      std::string spaced = text;
      spaced.insert(at, "\n");
      EXPECT_EQ(base64::Decode(spaced), bytes);
    }
  }
}

// A stream buffer's zeros after the message: written without being read, and cut before reading
// only where the whole text would read the same.
TEST(SaveBase64, ZerosAtTheEndAreWrittenAndSkippedAsTheWholeText) {
  for (size_t message : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{40}, size_t{41}, size_t{42}}) {
    for (size_t size : {message, message + 1, message + 2, message + 3, message + 64, size_t{256}}) {
      if (size < message) continue;
      Bytes bytes(size, 0);
      for (size_t i = 0; i < message; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 1);
      const std::string text = base64::Encode(bytes, message);
      ASSERT_EQ(text, base64::Encode(bytes)) << message << " of " << size;
      const auto cut = base64::Decode(base64::WithoutZeroTail(text));
      ASSERT_TRUE(cut);
      ASSERT_GE(cut->size(), message);
      EXPECT_TRUE(std::equal(cut->begin(), cut->end(), bytes.begin())) << message << " of " << size;
    }
  }
  // Tails the whole text refuses are not cut into something readable.
  for (const char* text : {"Zm9vAAAAA===", "Zm9vAAA=AAAA", "Zm9vAAAA====", "Zm9vA===", "Zm9vAAAAAAA"})
    EXPECT_EQ(base64::Decode(base64::WithoutZeroTail(text)).has_value(), base64::Decode(text).has_value()) << text;
}

// --- Hand-written message of a small record ------------------------------------------------------

// A message assembled from hand-written pieces, so single pieces can be swapped for a variant.
struct Message {
  Bytes header, library, classHead;
  std::vector<Bytes> names;  // one per member
  Bytes types, infos, classLibrary;
  std::vector<Bytes> values;  // one per member
  std::vector<Bytes> records;  // what follows the class record, up to the end
  Bytes end{0x0B};

  Bytes Join() const {
    Bytes out;
    auto add = [&out](const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); };
    add(header);
    add(library);
    add(classHead);
    for (const auto& n : names) add(n);
    add(types);
    add(infos);
    add(classLibrary);
    for (const auto& v : values) add(v);
    for (const auto& r : records) add(r);
    add(end);
    return out;
  }
};

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes I32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}
// A LengthPrefixedString of a text shorter than 128 bytes.
Bytes Lps(const std::string& s) {
  Bytes b(s.size() + 1);
  b[0] = static_cast<uint8_t>(s.size());
  std::copy(s.begin(), s.end(), b.begin() + 1);
  return b;
}
Bytes NewString(int32_t id, const std::string& s) { return Bytes{0x06} + I32(id) + Lps(s); }
Bytes Ref(int32_t id) { return Bytes{0x09} + I32(id); }
const Bytes kNull{0x0A};
Bytes PrimitiveArray(int32_t id, uint8_t type, const Bytes& values, int32_t length = 1) {
  return Bytes{0x0F} + I32(id) + I32(length) + Bytes{type} + values;
}

// The members, in the order of the game's save record.
const std::vector<std::string> kMemberNames = {
    "sHairBack", "sFaceAdorment", "sEyebrow", "sEye", "sMouth", "sShirt", "sPants", "sPose", "sHairFront",
    "sHairAdd", "sSocks", "sShoes", "sAccGlass", "sAccHairband", "sAccNecklace", "sAccEarring", "sAccBag",
    "iBackgroundIndex",
    "iHairBackX", "iFaceAdormentX", "iEyebrowX", "iEyeX", "iMouthX", "iShirtX", "iPantsX", "iPoseX",
    "iHairFrontX", "iHairAddX", "iSocksX", "iShoesX", "iAccGlassX", "iAccHairbandX", "iAccNecklaceX",
    "iAccEarringX", "iAccBagX",
    "iHairBackY", "iFaceAdormentY", "iEyebrowY", "iEyeY", "iMouthY", "iShirtY", "iPantsY", "iPoseY",
    "iHairFrontY", "iHairAddY", "iSocksY", "iShoesY", "iAccGlassY", "iAccHairbandY", "iAccNecklaceY",
    "iAccEarringY", "iAccBagY",
    "iCountEtcFront", "iCountEtcBack", "iCountPet", "iCountSpeechBubble", "iCountFont",
    "sEtcFront", "sEtcBack", "sPet", "sSpeechBubble", "sSpeechBubbleText", "sFont",
    "iEtcFrontX", "iEtcBackX", "iPetX", "iSpeechBubbleX", "iFontX",
    "iEtcFrontY", "iEtcBackY", "iPetY", "iSpeechBubbleY", "iFontY",
    "iColorSkinIndex", "iColorHairFrontIndex", "iColorHairBackIndex", "iColorHairAddIndex",
    "bMHairBack", "bMFaceAdorment", "bMEyebrow", "bMEye", "bMMouth", "bMShirt", "bMPants", "bMPose",
    "bMHairFront", "bMHairAdd", "bMSocks", "bMShoes", "bMAccGlass", "bMAccHairband", "bMAccNecklace",
    "bMAccEarring", "bMAccBag",
    "bMEtcFront", "bMEtcBack", "bMPet", "bMSpeechBubble", "bMFont",
    "iLayerShirt", "iLayerShoes", "iLayerNecklace"};

size_t Member(const std::string& name) {
  for (size_t i = 0; i < kMemberNames.size(); ++i)
    if (kMemberNames[i] == name) return i;
  ADD_FAILURE() << "no member " << name;
  return 0;
}

// The small record: arrays of one entry, a few values set.
SaveData SmallRecord() {
  SaveData r;
  r.InitItems(1);
  r.sHairBack = "none";
  r.sFaceAdorment = "none";
  r.sEyebrow = "A0000";
  r.iBackgroundIndex = 7;
  r.iEyeX = -12;
  r.iCountEtcFront = 1;
  r.sEtcFront[0] = "S0010";
  r.sSpeechBubbleText[0] = "";
  r.iEtcFrontX[0] = 5;
  r.iEtcFrontY[0] = -3;
  r.bMEye = true;
  r.bMEtcFront[0] = true;
  r.iLayerShirt = 1;
  r.iLayerNecklace = 1;
  return r;
}

// SmallRecord() as the game writes it, by hand.
Message SmallMessage() {
  Message m;
  m.header = Bytes{0x00} + I32(1) + I32(-1) + I32(1) + I32(0);
  m.library = Bytes{0x0C} + I32(2) + Lps("LumeoDiru, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  m.classHead = Bytes{0x05} + I32(1) + Lps("SaveData") + I32(102);
  for (const auto& n : kMemberNames) m.names.push_back(Lps(n));
  // Member types: String 1, Primitive 0, StringArray 6, PrimitiveArray 7.
  auto repeat = [](uint8_t v, int n) { return Bytes(static_cast<size_t>(n), v); };
  m.types = repeat(1, 17) + repeat(0, 1 + 17 + 17 + 5) + repeat(6, 6) + repeat(7, 10) + repeat(0, 4 + 17) +
            repeat(7, 5) + repeat(0, 3);
  // Primitive types of the Primitive and PrimitiveArray members: Int32 8, Boolean 1.
  m.infos = repeat(8, 1 + 17 + 17 + 5 + 10 + 4) + repeat(1, 17 + 5) + repeat(8, 3);
  m.classLibrary = I32(2);

  // Values: "none" once and then by reference; arrays by reference, ids 5..25 in member order.
  m.values = {NewString(3, "none"), Ref(3), NewString(4, "A0000")};
  for (int i = 0; i < 14; ++i) m.values.push_back(kNull);
  m.values.push_back(I32(7));
  for (int i = 0; i < 34; ++i) m.values.push_back(I32(i == 3 ? -12 : 0));
  m.values.insert(m.values.end(), {I32(1), I32(0), I32(0), I32(0), I32(0)});
  for (int id = 5; id <= 20; ++id) m.values.push_back(Ref(id));
  for (int i = 0; i < 4; ++i) m.values.push_back(I32(0));
  for (int i = 0; i < 17; ++i) m.values.push_back(Bytes{static_cast<uint8_t>(i == 3 ? 1 : 0)});
  for (int id = 21; id <= 25; ++id) m.values.push_back(Ref(id));
  m.values.insert(m.values.end(), {I32(1), I32(0), I32(1)});

  // Arrays: six string arrays (texts get ids from 26 on), ten Int32 arrays, five Boolean arrays.
  auto strings = [](int32_t id, const Bytes& element) { return Bytes{0x11} + I32(id) + I32(1) + element; };
  m.records = {strings(5, NewString(26, "S0010")), strings(6, kNull), strings(7, kNull), strings(8, kNull),
               strings(9, NewString(27, "")), strings(10, kNull)};
  for (int id = 11; id <= 20; ++id) m.records.push_back(PrimitiveArray(id, 8, I32(id == 11 ? 5 : id == 16 ? -3 : 0)));
  for (int id = 21; id <= 25; ++id) m.records.push_back(PrimitiveArray(id, 1, Bytes{static_cast<uint8_t>(id == 21)}));
  return m;
}

TEST(SaveMessage, SmallRecordIsWrittenByteForByte) {
  const Message m = SmallMessage();
  const Bytes written = nrbf::WriteMessage(SmallRecord());
  const Bytes expected = m.Join();
  // The head first, so a mismatch there is reported as such.
  const Bytes head = m.header + m.library + m.classHead;
  ASSERT_GE(written.size(), head.size());
  EXPECT_EQ(Bytes(written.begin(), written.begin() + static_cast<long>(head.size())), head);
  EXPECT_EQ(written, expected);
}

TEST(SaveMessage, MembersCarryTheRecordsFieldNamesInOrder) {
  SaveData r;
  std::vector<std::string> names;
  ForEachSaveDataField(r, [&](const char* name, auto&) { names.push_back(name); });
  EXPECT_EQ(names, kMemberNames);
  EXPECT_EQ(names.size(), size_t{kSaveDataFieldCount});
}

TEST(SaveMessage, HandWrittenMessageReadsAsTheSmallRecord) {
  EXPECT_EQ(nrbf::ReadMessage(SmallMessage().Join()), SmallRecord());
}

// --- Whole-buffer padding ----------------------------------------------------------------------

TEST(SaveMessage, StreamBufferStartsAt256AndDoubles) {
  const struct {
    size_t size, capacity;
  } cases[] = {{0, 256}, {1, 256}, {256, 256}, {257, 512}, {512, 512}, {513, 1024}, {16000, 16384}, {16385, 32768}};
  for (const auto& c : cases) EXPECT_EQ(nrbf::StreamCapacity(c.size), c.capacity) << c.size;
}

TEST(SaveMessage, StoredTextCoversTheWholeZeroPaddedBuffer) {
  for (int items : {1, 300}) {
    SaveData r = SmallRecord();
    r.InitItems(items);
    const Bytes message = nrbf::WriteMessage(r);
    const std::string text = EncodeSaveText(r);
    const auto bytes = base64::Decode(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), nrbf::StreamCapacity(message.size())) << items;
    EXPECT_EQ(text.size(), (bytes->size() + 2) / 3 * 4);
    ASSERT_GT(bytes->size(), message.size());
    EXPECT_TRUE(std::equal(message.begin(), message.end(), bytes->begin()));
    EXPECT_TRUE(std::all_of(bytes->begin() + static_cast<long>(message.size()), bytes->end(),
                            [](uint8_t b) { return b == 0; }));
  }
  // A full record: ten Int32 arrays of 300 alone take 12,000 bytes, so it fills a 16 KiB buffer.
  SaveData full;
  full.InitItems(300);
  EXPECT_EQ(base64::Decode(EncodeSaveText(full))->size(), size_t{16384});
}

// --- Round trips -------------------------------------------------------------------------------

SaveData Full(int items) {
  SaveData r;
  r.InitItems(items);
  return r;
}

SaveData ManyItems() {
  SaveData r = Full(300);
  r.sHairBack = "F0050B";
  r.sEye = "B0031";
  r.sPants = "J0020";
  r.iBackgroundIndex = 12;
  r.iShirtX = INT_MIN;
  r.iShirtY = INT_MAX;
  r.iCountEtcFront = r.iCountEtcBack = r.iCountPet = r.iCountSpeechBubble = r.iCountFont = 300;
  for (size_t i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    r.sEtcFront[i] = "S" + n;
    r.sEtcBack[i] = "T0010";  // the same code many times
    r.sPet[i] = "U" + n;
    r.sSpeechBubble[i] = "V0010";
    r.sSpeechBubbleText[i] = i % 3 == 0 ? "" : "text " + n;
    r.sFont[i] = "W" + n;
    r.iEtcFrontX[i] = static_cast<int>(i) - 150;
    r.iPetY[i] = -static_cast<int>(i) * 1000;
    r.iFontX[i] = INT_MAX - static_cast<int>(i);
    r.bMPet[i] = i % 2 == 1;
    r.bMFont[i] = true;
  }
  r.bMAccBag = true;
  r.iLayerShoes = 1;
  return r;
}

TEST(SaveText, RecordsSurviveEncodeAndDecode) {
  const struct {
    const char* name;
    std::function<SaveData()> make;
  } cases[] = {
      {"a new record without arrays", [] { return SaveData(); }},
      {"nulls only", [] { return Full(300); }},
      {"empty strings everywhere",
       [] {
         SaveData r = Full(3);
         ForEachSaveDataField(r, [](const char*, auto& f) {
           using T = std::decay_t<decltype(f)>;
           if constexpr (std::is_same_v<T, NullableString>) f = "";
           if constexpr (std::is_same_v<T, StringArray>)
             for (auto& s : f) s = "";
         });
         return r;
       }},
      {"bubble texts in Japanese, Thai, Russian and emoji",
       [] {
         SaveData r = Full(300);
         r.iCountSpeechBubble = 4;
         const char* texts[] = {"こんにちは、世界", "สวัสดีครับ", "Привет, мир", "🐱✨ ok"};
         for (size_t i = 0; i < 4; ++i) {
           r.sSpeechBubble[i] = "V00" + std::to_string(i) + "0";
           r.sSpeechBubbleText[i] = texts[i];
         }
         return r;
       }},
      {"300 items of every kind", ManyItems},
      {"texts longer than one and two length bytes",
       [] {
         SaveData r = Full(2);
         r.sSpeechBubbleText[0] = std::string(200, 'a');
         r.sSpeechBubbleText[1] = std::string(20000, 'b');
         return r;
       }},
      {"null runs of every record size",
       [] {
         SaveData r = Full(600);
         // runs of 1, 2, 255, 256 and the rest between texts
         for (size_t i : {size_t{1}, size_t{4}, size_t{260}, size_t{517}}) r.sEtcBack[i] = "T0010";
         return r;
       }},
  };
  for (const auto& c : cases) {
    const SaveData r = c.make();
    const auto back = DecodeSaveText(EncodeSaveText(r), static_cast<int>(r.sEtcFront.size()));
    ASSERT_TRUE(back) << c.name;
    EXPECT_TRUE(*back == r) << c.name;
  }
}

// Which stored texts hold a record, and how a record of another item limit is fitted to this one.
TEST(SaveText, RecordsOfOtherItemLimitsAreFittedAndOnlyBrokenTextsAreUnreadable) {
  SaveData fits = Full(300);
  fits.iCountEtcFront = 300;
  SaveData smaller = Full(200);  // a game with a smaller item limit
  smaller.iCountPet = 150;
  smaller.sPet[149] = "U0010";
  SaveData countAboveArrays = Full(200);
  countAboveArrays.iCountFont = 250;
  SaveData oneShort = Full(300);
  oneShort.bMSpeechBubble.resize(120);
  oneShort.iCountSpeechBubble = 200;
  SaveData textsShort = Full(300);
  textsShort.sSpeechBubbleText.resize(10);
  textsShort.iCountSpeechBubble = 40;
  SaveData longer = Full(400);
  longer.iCountEtcBack = 350;
  SaveData negative = Full(300);
  negative.iCountFont = -1;
  SaveData extreme = Full(300);
  extreme.iCountEtcFront = INT_MIN;
  extreme.iCountPet = INT_MAX;
  const std::string fitsText = EncodeSaveText(fits);
  const Bytes fitsMessage = nrbf::WriteMessage(fits);
  std::string wrapped;  // line breaks every 76 characters and a trailing one
  for (size_t i = 0; i < fitsText.size(); i += 76) wrapped += fitsText.substr(i, 76) + "\r\n";

  const struct {
    const char* name;
    std::string text;
    bool reads;
    int counts[5];  // EtcFront, EtcBack, Pet, SpeechBubble, Font as read
  } cases[] = {
      {"full arrays and a full count", fitsText, true, {300, 0, 0, 0, 0}},
      {"line breaks every 76 characters", wrapped, true, {300, 0, 0, 0, 0}},
      {"a trailing newline", fitsText + "\n", true, {300, 0, 0, 0, 0}},
      {"arrays of a smaller item limit", EncodeSaveText(smaller), true, {0, 0, 150, 0, 0}},
      {"a count above what the arrays hold", EncodeSaveText(countAboveArrays), true, {0, 0, 0, 0, 200}},
      {"one array of a kind shorter than the others", EncodeSaveText(oneShort), true, {0, 0, 0, 120, 0}},
      {"bubble texts shorter than the bubbles", EncodeSaveText(textsShort), true, {0, 0, 0, 10, 0}},
      {"arrays and a count above the item limit", EncodeSaveText(longer), true, {0, 300, 0, 0, 0}},
      {"a negative count", EncodeSaveText(negative), true, {0, 0, 0, 0, 0}},
      {"counts at the int limits", EncodeSaveText(extreme), true, {0, 0, 300, 0, 0}},
      {"the free-slot text", "empty", false, {}},
      {"an empty text", "", false, {}},
      {"whitespace only", " \n", false, {}},
      {"not Base64", "not base64!", false, {}},
      {"Base64 cut in the middle of a group", fitsText.substr(0, fitsText.size() - 3), false, {}},
      {"Base64 of something else", base64::Encode(Bytes{1, 2, 3, 4, 5, 6}), false, {}},
      {"a message cut short", base64::Encode(std::span(fitsMessage.data(), fitsMessage.size() - 40)), false, {}},
      {"longer than any record", std::string(kMaxSaveTextLength + 4, 'A'), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = DecodeSaveText(c.text, 300);
    ASSERT_EQ(r.has_value(), c.reads);
    if (!r) continue;
    const int counts[5] = {r->iCountEtcFront, r->iCountEtcBack, r->iCountPet, r->iCountSpeechBubble, r->iCountFont};
    EXPECT_EQ(std::vector<int>(counts, counts + 5), std::vector<int>(c.counts, c.counts + 5));
    ForEachSaveDataField(*r, [](const char* name, const auto& f) {
      if constexpr (requires { f.size(); }) {
        EXPECT_GE(f.size(), size_t{300}) << name;
      }
    });
  }
  // Padding adds empty entries and keeps what was there.
  const auto padded = DecodeSaveText(EncodeSaveText(smaller), 300);
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->sPet[149], "U0010");
  EXPECT_EQ(padded->sPet[299], std::nullopt);
  EXPECT_EQ(padded->iPetX.size(), size_t{300});
}

// --- What other writers emit -------------------------------------------------------------------

TEST(SaveMessage, ReaderAcceptsWhatOtherWritersOfTheClassEmit) {
  const struct {
    const char* name;
    std::function<void(Message&)> edit;
  } cases[] = {
      {"a repeated text written again instead of referenced",
       [](Message& m) { m.values[Member("sFaceAdorment")] = NewString(100, "none"); }},
      {"a text member referring forward to a text inside an array",
       [](Message& m) {
         m.values[Member("sFaceAdorment")] = Ref(26);
         m.values[Member("sHairBack")] = Ref(26);
         m.values[Member("sEyebrow")] = NewString(4, "none");
       }},
      {"an Int32 array as a general one-dimensional array",
       [](Message& m) { m.records[6] = Bytes{0x07} + I32(11) + Bytes{0} + I32(1) + I32(1) + Bytes{0, 8} + I32(5); }},
      {"a text array as a general array with a zero lower bound",
       [](Message& m) {
         m.records[0] = Bytes{0x07} + I32(5) + Bytes{3} + I32(1) + I32(1) + I32(0) + Bytes{1} + NewString(26, "S0010");
       }},
      {"a null text element as a null run of one",
       [](Message& m) { m.records[1] = Bytes{0x11} + I32(6) + I32(1) + Bytes{0x0D, 1}; }},
      {"another library record after the class", [](Message& m) {
         m.records.insert(m.records.begin(), Bytes{0x0C} + I32(40) + Lps("mscorlib"));
       }},
      {"zero bytes after the message end", [](Message& m) { m.end = Bytes{0x0B, 0, 0, 0, 0}; }},
      {"anything after the message end", [](Message& m) { m.end = Bytes{0x0B, 0xFF, 0x05, 0x17}; }},
  };
  for (const auto& c : cases) {
    Message m = SmallMessage();
    c.edit(m);
    EXPECT_TRUE(nrbf::ReadMessage(m.Join())) << c.name;
  }
  // A text member refers to the text an array holds: the text is shared.
  Message m = SmallMessage();
  m.values[Member("sShirt")] = Ref(26);
  auto r = nrbf::ReadMessage(m.Join());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sShirt, "S0010");
}

TEST(SaveMessage, NullArrayMemberReadsAsAnEmptyArray) {
  Message m = SmallMessage();
  m.values[Member("bMFont")] = kNull;
  m.records.erase(m.records.begin() + 20);  // the bMFont array, id 25
  auto r = nrbf::ReadMessage(m.Join());
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->bMFont.empty());
  SaveData fitted = *r;
  FitItemLimit(fitted, 1);
  EXPECT_EQ(fitted.bMFont.size(), size_t{1}) << "padded like a record of a smaller item limit";
}

// --- The strict reader's rejections --------------------------------------------------------------

TEST(SaveMessage, ReaderRejectsMalformedMessages) {
  const struct {
    const char* name;
    std::function<void(Message&)> edit;
  } cases[] = {
      {"wrong header record", [](Message& m) { m.header[0] = 0x01; }},
      {"major version 2", [](Message& m) { m.header[9] = 2; }},
      {"root id not the class", [](Message& m) { m.header[1] = 7; }},
      {"library id 0", [](Message& m) { m.library = Bytes{0x0C} + I32(0) + Lps("x"); }},
      {"no library record", [](Message& m) { m.library.clear(); }},
      {"class in an unknown library", [](Message& m) { m.classLibrary = I32(9); }},
      {"another class name", [](Message& m) { m.classHead = Bytes{0x05} + I32(1) + Lps("SaveDatb") + I32(102); }},
      {"class name with a namespace",
       [](Message& m) { m.classHead = Bytes{0x05} + I32(1) + Lps("Game.SaveData") + I32(102); }},
      {"101 members", [](Message& m) { m.classHead = Bytes{0x05} + I32(1) + Lps("SaveData") + I32(101); }},
      {"a huge member count",
       [](Message& m) { m.classHead = Bytes{0x05} + I32(1) + Lps("SaveData") + I32(INT_MAX); }},
      {"a renamed member", [](Message& m) { m.names[Member("iEyeX")] = Lps("iEyeZ"); }},
      {"two members swapped", [](Message& m) { std::swap(m.names[0], m.names[1]); }},
      {"a text member declared as an object", [](Message& m) { m.types[0] = 2; }},
      {"an Int32 member declared as Int64", [](Message& m) { m.infos[0] = 9; }},
      {"a Boolean array declared as Int32 array", [](Message& m) { m.infos[m.infos.size() - 4] = 8; }},
      {"a Boolean of 2", [](Message& m) { m.values[Member("bMEye")] = Bytes{2}; }},
      {"a text member holding a number record", [](Message& m) { m.values[0] = Bytes{0x08, 8} + I32(1); }},
      {"a text member referring to nothing", [](Message& m) { m.values[1] = Ref(99); }},
      {"a text member referring to the class", [](Message& m) { m.values[1] = Ref(1); }},
      {"a text member referring to an array", [](Message& m) { m.values[1] = Ref(5); }},
      {"an array member referring to nothing", [](Message& m) { m.values[Member("sEtcFront")] = Ref(99); }},
      {"an array member holding a text",
       [](Message& m) { m.values[Member("iPetX")] = NewString(50, "x"); }},
      {"an Int32 array member referring to a Boolean array",
       [](Message& m) { m.values[Member("iEtcFrontX")] = Ref(21); }},
      {"a text array member referring to an Int32 array",
       [](Message& m) { m.values[Member("sEtcFront")] = Ref(11); }},
      {"an array nobody refers to",
       [](Message& m) { m.records.push_back(PrimitiveArray(60, 8, I32(0))); }},
      {"two objects with one id", [](Message& m) { m.values[2] = NewString(3, "A0000"); }},
      {"an object id of 0", [](Message& m) { m.values[2] = NewString(0, "A0000"); }},
      {"a negative array length", [](Message& m) { m.records[1] = Bytes{0x11} + I32(6) + I32(-1); }},
      {"a huge array length of nulls",
       [](Message& m) { m.records[1] = Bytes{0x11} + I32(6) + I32(INT_MAX) + Bytes{0x0E} + I32(INT_MAX); }},
      {"an array length just above the cap",
       [](Message& m) {
         m.records[1] = Bytes{0x11} + I32(6) + I32(nrbf::kMaxArrayLength + 1) + Bytes{0x0E} +
                        I32(nrbf::kMaxArrayLength + 1);
       }},
      {"a null run longer than the array",
       [](Message& m) { m.records[1] = Bytes{0x11} + I32(6) + I32(1) + Bytes{0x0D, 2}; }},
      {"a null run of zero", [](Message& m) { m.records[1] = Bytes{0x11} + I32(6) + I32(1) + Bytes{0x0D, 0} + kNull; }},
      {"an Int32 array longer than the bytes left", [](Message& m) { m.records[6] = PrimitiveArray(11, 8, I32(5), 1000); }},
      {"an Int64 array", [](Message& m) { m.records[6] = PrimitiveArray(11, 9, I32(5) + I32(0)); }},
      {"an array of objects inside a text array",
       [](Message& m) { m.records[1] = Bytes{0x11} + I32(6) + I32(1) + Bytes{0x05}; }},
      {"a two-dimensional general array",
       [](Message& m) { m.records[6] = Bytes{0x07} + I32(11) + Bytes{2} + I32(2) + I32(1) + I32(1) + Bytes{0, 8} + I32(5); }},
      {"a general array with a lower bound of 1",
       [](Message& m) { m.records[6] = Bytes{0x07} + I32(11) + Bytes{3} + I32(1) + I32(1) + I32(1) + Bytes{0, 8} + I32(5); }},
      {"a jagged general array",
       [](Message& m) { m.records[6] = Bytes{0x07} + I32(11) + Bytes{1} + I32(1) + I32(1) + Bytes{0, 8} + I32(5); }},
      {"an array record before the class record",
       [](Message& m) { m.library = m.library + PrimitiveArray(60, 8, I32(0)); }},
      {"a second class record", [](Message& m) {
         m.records.insert(m.records.begin(), m.classHead);
       }},
      {"a class-with-id record", [](Message& m) { m.records.insert(m.records.begin(), Bytes{0x01} + I32(70) + I32(1)); }},
      {"an unknown record type", [](Message& m) { m.records.insert(m.records.begin(), Bytes{0x63}); }},
      {"a text whose length runs past the end",
       [](Message& m) { m.values[2] = Bytes{0x06} + I32(4) + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x07}; }},
      {"a text length of six length bytes",
       [](Message& m) { m.values[2] = Bytes{0x06} + I32(4) + Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x00}; }},
      {"a text length above 31 bits",
       [](Message& m) { m.values[2] = Bytes{0x06} + I32(4) + Bytes{0x80, 0x80, 0x80, 0x80, 0x08}; }},
      {"a text that is not UTF-8", [](Message& m) { m.values[2] = Bytes{0x06} + I32(4) + Bytes{2, 0xC3, 0x28}; }},
      {"an overlong UTF-8 encoding", [](Message& m) { m.values[2] = Bytes{0x06} + I32(4) + Bytes{2, 0xC0, 0xAF}; }},
      {"a UTF-8 surrogate", [](Message& m) { m.values[2] = Bytes{0x06} + I32(4) + Bytes{3, 0xED, 0xA0, 0x80}; }},
      {"a cut UTF-8 sequence", [](Message& m) { m.values[2] = Bytes{0x06} + I32(4) + Bytes{2, 0xE3, 0x81}; }},
      {"no message end", [](Message& m) { m.end.clear(); }},
  };
  for (const auto& c : cases) {
    Message m = SmallMessage();
    c.edit(m);
    EXPECT_FALSE(nrbf::ReadMessage(m.Join())) << c.name;
  }
}

SaveData MediumRecord() {
  SaveData r = Full(20);
  r.sEye = "B0010";
  r.iCountSpeechBubble = 2;
  r.sSpeechBubble[0] = r.sSpeechBubble[1] = "V0010";
  r.sSpeechBubbleText[0] = "こんにちは";
  r.sSpeechBubbleText[1] = "";
  r.iSpeechBubbleX[1] = -40;
  r.bMSpeechBubble[1] = true;
  return r;
}

TEST(SaveMessage, EveryTruncationIsRejected) {
  for (const SaveData& r : {SmallRecord(), MediumRecord()}) {
    const Bytes message = nrbf::WriteMessage(r);
    for (size_t n = 0; n < message.size(); ++n)
      ASSERT_FALSE(nrbf::ReadMessage(std::span(message.data(), n))) << "cut at " << n << " of " << message.size();
    EXPECT_TRUE(nrbf::ReadMessage(message));
  }
}

// Random damage: whatever the reader makes of it, it ends, and what it accepts is a record that
// survives its own round trip.
TEST(SaveMessage, RandomlyDamagedMessagesNeverBreakTheReader) {
  std::mt19937 rng(20261223);
  const Bytes small = nrbf::WriteMessage(SmallRecord());
  const Bytes medium = nrbf::WriteMessage(MediumRecord());
  for (const Bytes* base : {&small, &medium}) {
    for (int round = 0; round < 3000; ++round) {
      Bytes b = *base;
      const int hits = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < hits; ++k) {
        const size_t at = rng() % b.size();
        switch (rng() % 4) {
          case 0: b[at] = static_cast<uint8_t>(rng()); break;
          case 1: b[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
          case 2: b.erase(b.begin() + static_cast<long>(at)); break;
          default: b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
        }
        if (b.empty()) b.push_back(0);
      }
      if (auto r = nrbf::ReadMessage(b)) {
        EXPECT_EQ(nrbf::ReadMessage(nrbf::WriteMessage(*r)), r);
      }
    }
  }
}

TEST(SaveText, RandomlyDamagedTextsNeverBreakTheDecoder) {
  std::mt19937 rng(7);
  const std::string text = EncodeSaveText(ManyItems());
  const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=!\n ";
  for (int round = 0; round < 300; ++round) {
    std::string t = text;
    switch (round % 3) {
      case 0: t.resize(rng() % t.size()); break;
      case 1: t[rng() % t.size()] = alphabet[rng() % (sizeof alphabet - 1)]; break;
      default: t.erase(rng() % t.size(), 1 + rng() % 8); break;
    }
    auto r = DecodeSaveText(t, 300);
    if (r) {
      EXPECT_GE(r->bMFont.size(), size_t{300});
      EXPECT_LE(r->iCountFont, 300);
    }
  }
}

}  // namespace
}  // namespace ld
