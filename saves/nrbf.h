// The byte form of a save record: a .NET Remoting Binary Format ([MS-NRBF]) message of the class
// "SaveData" with the record's 102 members (saves/save_data.h), and the strict reader for it.
//
// Written message: serialization header (root 1, header -1, version 1.0), one library record
// (id 2, kLibraryName), the class record (ClassWithMembersAndTypes, object 1) with the member
// values inline (texts as string records, arrays as references), then the arrays in the order
// they were referenced (ArraySingleString, ArraySinglePrimitive), then the message end.
// Equal texts are written once and referenced afterwards; runs of null texts in an array are
// written as one null record of their length.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "saves/save_data.h"

namespace ld::nrbf {

// The library the class lives in, as written. The reader accepts any library name.
inline constexpr std::string_view kLibraryName = "LumeoDiru, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kClassName = "SaveData";

// The largest array length the reader accepts; far above any item limit the game has had, and
// small enough that a length field cannot make it reserve much memory.
inline constexpr int32_t kMaxArrayLength = 1 << 14;

// The message alone, from the header to the message-end record.
std::vector<uint8_t> WriteMessage(const SaveData& record);
// The same into `out`, replacing what it held and reusing its buffer.
void WriteMessageInto(const SaveData& record, std::vector<uint8_t>& out);

// The whole in-memory stream buffer a message of `size` bytes ends up in: the buffer starts at
// 256 bytes and doubles as it fills, so this is the smallest 256 * 2^k that holds it.
size_t StreamCapacity(size_t size);
// `message` followed by zero bytes up to StreamCapacity(message.size()).
std::vector<uint8_t> WholeStreamBuffer(std::vector<uint8_t> message);

// What one read may allocate, at most: kBudgetPerByte bytes for each byte handed to the reader
// plus kBudgetBase. Every buffer the reader makes, for itself and for the record it returns, is
// counted against this before it is made (a text gets its own copy for every member and array
// entry that refers to it, and each copy counts), and a message that would need more reads as
// malformed. Together with the reader's few fixed-size tables this keeps one read below four
// times the bytes given plus 1 MiB, whatever the message holds. The largest record the game
// writes (300 items of every kind, every bubble text full) needs less than half its allowance.
inline constexpr size_t kBudgetPerByte = 3;
inline constexpr size_t kBudgetBase = size_t{512} << 10;
size_t ReadBudget(size_t message_size);

// Reads one message of the SaveData shape from the start of `bytes`; whatever follows the
// message-end record is ignored. Accepts what this writer and a .NET BinaryFormatter writing the
// same class emit: the header, library records, one ClassWithMembersAndTypes "SaveData" whose 102
// member names and types match the record exactly, texts as BinaryObjectString, MemberReference or
// ObjectNull, arrays as ArraySingleString, ArraySinglePrimitive or one-dimensional zero-based
// BinaryArray (nulls also as ObjectNullMultiple and ObjectNullMultiple256), and MessageEnd. Every
// length and count is checked against the bytes left; texts must be valid UTF-8; every reference
// must resolve to an object of the member's type, and every array must be referenced. Anything
// else, and anything over the allowance above, yields nullopt. The reader does not recurse.
std::optional<SaveData> ReadMessage(std::span<const uint8_t> bytes);

}  // namespace ld::nrbf
