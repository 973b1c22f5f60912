/*
 * Keeps save data in the browser's localStorage; built for Emscripten only. The JavaScript
 * functions at the top turn browser exceptions into return codes, and ReadKey and Write wrap them
 * for the class. Commit writes a batch of several operations to a journal key first, applies it,
 * then removes the journal. ReplayJournal finishes a journal found at start or before a later
 * commit, and while it cannot, the operations wait in pending_, which Read consults before the
 * browser.
 */
#ifdef __EMSCRIPTEN__
#include "platform/store/LocalStorageStore.h"

#include <emscripten.h>

#include "platform/services/Log.h"

// clang-format off
EM_JS(int, orvale_ls_available, (), {
    try {
        var s = window.localStorage;
        var k = "__orvale_probe__";
        // Storage can be present and still refuse writes, so a real write is tried. An exception
        // from reaching localStorage or from the write gives 0.
        s.setItem(k, "1");
        s.removeItem(k);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, orvale_ls_open_elsewhere, (), {
    return Module.orvaleOpenElsewhere ? 1 : 0;
});

// Text of `length` bytes at `ptr`, NUL bytes included.
EM_JS(void, orvale_ls_define_helpers, (), {
    if (Module.orvaleText) return;
    var decoder = new TextDecoder("utf-8", {fatal: true});
    Module.orvaleText = function(ptr, length) { return decoder.decode(HEAPU8.subarray(ptr, ptr + length)); };
});

// Length in UTF-8 bytes of the stored value; -1 when the key is missing, -2 when it cannot be read.
EM_JS(int, orvale_ls_length, (const char* key, int keyLength), {
    try {
        var v = window.localStorage.getItem(Module.orvaleText(key, keyLength));
        // The length is counted in UTF-8 bytes, not in JavaScript's UTF-16 units, because the
        // caller sizes a byte buffer from it.
        return v === null ? -1 : lengthBytesUTF8(v);
    } catch (e) {
        return -2;
    }
});

// Copies the value into buf (size bytes including the terminator); returns 1 on success.
EM_JS(int, orvale_ls_copy, (const char* key, int keyLength, char* buf, int size), {
    try {
        var v = window.localStorage.getItem(Module.orvaleText(key, keyLength));
        if (v === null) return 0;
        stringToUTF8(v, buf, size);
        return 1;
    } catch (e) {
        return 0;
    }
});

// Returns 1 when stored, 0 when refused (quota exceeded, storage disabled).
EM_JS(int, orvale_ls_set, (const char* key, int keyLength, const char* value, int length), {
    try {
        window.localStorage.setItem(Module.orvaleText(key, keyLength), Module.orvaleText(value, length));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, orvale_ls_remove, (const char* key, int keyLength), {
    try {
        // Removing a key that is not there is no error and also returns 1, so repeating a delete
        // does no harm.
        window.localStorage.removeItem(Module.orvaleText(key, keyLength));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace eng {
namespace {

// Decodes each sequence to its code point and checks both form and value. The bytes C3 A9 have a
// two-byte lead, so cp starts at 3 and becomes (3 << 6) | 0x29 = 0xE9, which passes. C0 80 decodes
// to 0, which needs only one byte, and is refused as overlong.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = uint8_t(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is checked before the continuation bytes are read, so a sequence cut off at
        // the end of the text is refused without reading past it.
        if (n == 0 || i + n > s.size()) return false;
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
        for (size_t k = 1; k < n; ++k) {
            const auto d = uint8_t(s[i + k]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF: such text does not survive a
        // round trip through the browser's strings.
        if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10ffff ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n;
    }
    return true;
}

StoreRead ReadKey(const std::string& key) {
    const int n = orvale_ls_length(key.data(), int(key.size()));
    if (n == -1) return {ReadStatus::Missing, {}};
    if (n < 0) return {ReadStatus::Unreadable, {}};
    // One extra byte holds the terminator that stringToUTF8 writes, and the resize below drops it
    // again. A two-byte value uses a three-byte buffer and comes back with size 2.
    std::string out(size_t(n) + 1, '\0');
    if (!orvale_ls_copy(key.data(), int(key.size()), out.data(), n + 1)) return {ReadStatus::Unreadable, {}};
    out.resize(size_t(n));
    return {ReadStatus::Found, std::move(out)};
}

std::optional<std::string> ValueOf(const std::string& key) {
    StoreRead r = ReadKey(key);
    if (!r.found()) return std::nullopt;
    return std::move(r.value);
}

// True means the browser took the change. No value deletes the key, while an empty string is
// stored as a value.
bool Write(const std::string& key, const std::optional<std::string>& value) {
    if (!value) return orvale_ls_remove(key.data(), int(key.size())) == 1;
    return orvale_ls_set(key.data(), int(key.size()), value->data(), int(value->size())) == 1;
}

}  // namespace

LocalStorageStore::LocalStorageStore(std::string prefix)
    : prefix_(std::move(prefix)), journalKey_(prefix_ + "\x01journal") {
    // Must come before the calls that pass a key or a value, since they decode their text with the
    // helper defined here.
    orvale_ls_define_helpers();
    available_ = orvale_ls_available() == 1;
    if (!available_) {
        Log::Error("save store: the browser gives no localStorage; nothing will be saved");
        return;
    }
    openElsewhere_ = orvale_ls_open_elsewhere() == 1;
    if (openElsewhere_) {
        // The other tab owns the store, its journal included: read, never write.
        Log::Warning("save store: the game is open in another tab; this one will not save");
        return;
    }
    // The result can be ignored: a journal that could not be finished is now in pending_, where
    // Read and Commit find it.
    ReplayJournal();
}

std::string LocalStorageStore::Notice() const {
    if (!available_) return "This browser does not let the game store your progress.";
    if (openElsewhere_) return "The game is open in another tab; progress made here is not saved.";
    return {};
}

StoreRead LocalStorageStore::Read(std::string_view key) const {
    if (!available_) return {ReadStatus::Missing, {}};
    // Searched from the back, so the last operation on a key wins, as it would once all were
    // applied. A pending delete answers Missing even if the browser still holds the old value.
    for (size_t i = pending_.size(); i-- > 0;) {
        if (pending_[i].key != key) continue;
        if (!pending_[i].value) return {ReadStatus::Missing, {}};
        return {ReadStatus::Found, *pending_[i].value};
    }
    return ReadKey(Full(key));
}

// On failure done is the index of the refused operation, and so also the number of operations that
// went through.
bool LocalStorageStore::Apply(const std::vector<SaveBatch::Op>& ops, size_t& done) {
    for (done = 0; done < ops.size(); ++done)
        if (!Write(Full(ops[done].key), ops[done].value)) return false;
    return true;
}

void LocalStorageStore::Undo(const std::vector<SaveBatch::Op>& ops, const std::vector<std::optional<std::string>>& old,
                             size_t done) {
    // If the third of three operations is refused, done is 2 and entries 1 and 0 are restored. The
    // refused one is left out because it changed nothing. An empty old value deletes the key the
    // batch had added.
    for (size_t i = done; i-- > 0;) Write(Full(ops[i].key), old[i]);
}

bool LocalStorageStore::Commit(const SaveBatch& batch) {
    if (!available_) return false;
    if (openElsewhere_) {
        Log::Warning("save store: not saved, the game is open in another tab");
        return false;
    }
    // Must come before anything new is written: the next journal would overwrite the unfinished
    // one under the same key.
    if (!pending_.empty() && !ReplayJournal()) {
        Log::Error("save store: not saved, an earlier save is still unfinished and could not be completed");
        return false;
    }
    const auto& ops = batch.Ops();
    // The whole batch is checked before the first write, so one bad text refuses the batch with
    // the storage untouched.
    for (const auto& op : ops) {
        if (!ValidUtf8(op.key) || (op.value && !ValidUtf8(*op.value))) {
            Log::Error("save store: not saved, \"" + op.key +
                       "\" is not valid UTF-8 text the browser can keep exactly");
            return false;
        }
    }
    if (ops.empty()) return true;
    if (ops.size() == 1) {
        // A single setItem either happens or not.
        if (Write(Full(ops[0].key), ops[0].value)) return true;
        Log::Error("save store: writing \"" + ops[0].key + "\" was refused by the browser (storage full?)");
        return false;
    }
    std::vector<std::optional<std::string>> old;
    old.reserve(ops.size());
    SaveRecord::Json journal = SaveRecord::Json::array();
    for (const auto& op : ops) {
        // Old values are read before any operation is applied, so a key that occurs twice has its
        // original value in both places.
        old.push_back(ValueOf(Full(op.key)));
        // Two elements mean set, one means delete. An array rather than an object keeps the order
        // and any repeated keys.
        journal.push_back(op.value ? SaveRecord::Json::array({op.key, *op.value}) : SaveRecord::Json::array({op.key}));
    }
    std::string text;
    try {
        text = journal.dump();  // strict: the journal holds exactly the bytes of the batch
    } catch (const std::exception& e) {
        Log::Error(std::string("save store: not saved, the journal cannot hold the batch: ") + e.what());
        return false;
    }
    // From here until the journal is removed, a closed tab leaves enough behind to finish the
    // batch. If this write is refused, no key of the batch has been touched.
    if (!Write(journalKey_, text)) {
        Log::Error("save store: the save was refused by the browser (storage full?); nothing was changed");
        return false;
    }
    size_t done = 0;
    if (!Apply(ops, done)) {
        // Free the journal's room first, then put back what was there before.
        Write(journalKey_, std::nullopt);
        Undo(ops, old, done);
        Log::Error("save store: writing \"" + ops[done].key +
                   "\" was refused by the browser (storage full?); the save was undone");
        return false;
    }
    // Removing the journal ends the save. If the tab closes just before, the next start applies
    // the same operations again, with the same result.
    Write(journalKey_, std::nullopt);
    return true;
}

bool LocalStorageStore::ReplayJournal() {
    const auto text = ValueOf(journalKey_);
    if (!text) {
        pending_.clear();
        return true;
    }
    // Parsing without exceptions: broken text gives a discarded value, which is not an array and
    // so fails the next check.
    const auto journal = SaveRecord::Json::parse(*text, nullptr, false);
    std::vector<SaveBatch::Op> ops;
    bool ok = journal.is_array();
    if (ok) {
        for (const auto& e : journal) {
            if (!e.is_array() || e.empty() || e.size() > 2 || !e[0].is_string() ||
                (e.size() == 2 && !e[1].is_string())) {
                // Operations collected before the bad entry are dropped with it, since Apply runs
                // only when the whole journal is well formed.
                ok = false;
                break;
            }
            ops.push_back({e[0].get<std::string>(),
                           e.size() == 2 ? std::optional<std::string>(e[1].get<std::string>()) : std::nullopt});
        }
    }
    size_t done = 0;
    if (!ok) {
        // Not a journal this game wrote whole: keep it aside for inspection, apply nothing.
        Write(journalKey_ + ".unreadable", *text);
        Log::Error("save store: an unfinished save could not be read; it is kept aside and the earlier data kept");
    } else if (!Apply(ops, done)) {
        // The full list is kept, not just the part from done on. The journal key stays too, so the
        // next try starts from the first operation, and repeating a set or delete changes nothing.
        pending_ = std::move(ops);
        Log::Error(
            "save store: an unfinished save could not be completed yet; it is kept and read from, and "
            "tried again before the next save");
        return false;
    } else {
        Log::Info("save store: completed a save that was cut off");
    }
    pending_.clear();
    // Reached when the journal was applied or set aside. Either way it must go, or the next start
    // would process it again.
    Write(journalKey_, std::nullopt);
    return true;
}

}  // namespace eng
#endif
