#pragma once
// The key-value save store the game keeps its progress in. Keys map to text; records (SaveRecord)
// are stored as their JSON text. Every write reports whether it took effect; a failed write
// changes nothing, so the previous value stays readable.
//
// A read has three answers: the value, "missing" (the key was never stored or was deleted) and
// "unreadable" (the store could not tell: a busy or failing device, a damaged page). A caller must
// never treat "unreadable" as "missing": writing a new game over a record that merely could not be
// read destroys it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/SaveBatch.h"
#include "platform/store/SaveRecord.h"

namespace eng {

enum class ReadStatus { Found, Missing, Unreadable };

struct StoreRead {
    ReadStatus status = ReadStatus::Missing;
    std::string value;  // only with Found
    bool found() const { return status == ReadStatus::Found; }
};

enum class RecordStatus {
    Found,
    Missing,
    Unreadable,  // the store could not read the key
    Damaged,     // the stored text is not a record (kept aside under "<key>.unreadable")
};

struct RecordRead {
    RecordStatus status = RecordStatus::Missing;
    SaveRecord record;  // the stored record with Found, else the default
};

class SaveStore {
  public:
    virtual ~SaveStore() = default;

    virtual StoreRead Read(std::string_view key) const = 0;
    // Applies every operation of the batch, in order, or none of them.
    virtual bool Commit(const SaveBatch& batch) = 0;

    // False when nothing can be stored: read-only storage, another copy of the game holds the
    // store, no store could be opened. Reads still work where the data could be opened.
    virtual bool Writable() const { return true; }
    // Forces what was committed onto the device (call on pause and quit). False when it failed.
    virtual bool Flush() { return true; }
    // One line for the player about how the store was opened (recovered from damage, read only,
    // open elsewhere), empty when there is nothing to tell.
    virtual std::string Notice() const { return {}; }
    // True once when another copy of the game wrote to the store while this one could not: what
    // this copy holds in memory is older than what is stored, so it must read the store again
    // instead of saving over it. The commit that found it out was refused. Asking clears it.
    virtual bool TakeChangedElsewhere() { return false; }

    // Shorthands over Read. Has and Find cannot tell "missing" from "unreadable": callers that
    // decide anything on a missing key use Read or ReadRecord.
    bool Has(std::string_view key) const { return Read(key).found(); }
    std::optional<std::string> Find(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view def) const;
    bool Set(std::string_view key, std::string_view value);
    // Succeeds also when the key was not there.
    bool Delete(std::string_view key);

    bool SetRecord(std::string_view key, const SaveRecord& record);
    // The stored record with how it was read. Stored text that is not a record is logged, copied
    // aside under "<key>.unreadable" (so the next save cannot destroy it) and answered as Damaged.
    RecordRead ReadRecord(std::string_view key, const SaveRecord& def);
    // The stored record, or `def` when it is missing, unreadable or damaged.
    SaveRecord GetRecord(std::string_view key, const SaveRecord& def) { return ReadRecord(key, def).record; }
};

}  // namespace eng
