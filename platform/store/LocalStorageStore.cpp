#ifdef __EMSCRIPTEN__
#include "platform/store/LocalStorageStore.h"

#include <emscripten.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"

// clang-format off
// 1 when localStorage can be read.
EM_JS(int, orvale_ls_readable, (), {
    try {
        var s = window.localStorage;
        s.getItem("__orvale_probe__");
        return s.length >= 0 ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// 1 when localStorage takes a write now (a full storage refuses even a small one).
EM_JS(int, orvale_ls_writable, (), {
    try {
        var s = window.localStorage;
        var k = "__orvale_probe__";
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

// 0 once the page says another tab has taken the store over.
EM_JS(int, orvale_ls_owns, (), {
    try {
        return typeof Module.orvaleOwnsStore !== "function" || Module.orvaleOwnsStore() ? 1 : 0;
    } catch (e) {
        return 1;
    }
});

EM_JS(int, orvale_ls_took_over, (), {
    return Module.orvaleTookOver ? 1 : 0;
});

// Text of `length` bytes at `ptr`, NUL bytes included.
EM_JS(void, orvale_ls_define_helpers, (), {
    if (Module.orvaleText) return;
    var decoder = new TextDecoder("utf-8", {fatal: true});
    Module.orvaleText = function(ptr, length) { return decoder.decode(HEAPU8.subarray(ptr, ptr + length)); };
});

// The keys that start with the prefix, the prefix cut off, as a JSON array kept for
// orvale_ls_take_text; answers its length in UTF-8 bytes, -1 when the storage cannot be listed.
// Keys that are not well-formed text (lone surrogates) are not the game's and are left out.
EM_JS(int, orvale_ls_list, (const char* prefix, int prefixLength), {
    try {
        var p = Module.orvaleText(prefix, prefixLength);
        var s = window.localStorage;
        var keys = [];
        for (var i = 0; i < s.length; ++i) {
            var k = s.key(i);
            if (k === null || k.lastIndexOf(p, 0) !== 0) continue;
            try { encodeURIComponent(k); } catch (e) { continue; }
            keys.push(k.substring(p.length));
        }
        Module.orvaleTextOut = JSON.stringify(keys);
        return lengthBytesUTF8(Module.orvaleTextOut);
    } catch (e) {
        return -1;
    }
});

// Copies the text kept by orvale_ls_list or orvale_idb_snapshot into buf (size bytes including the
// terminator) and lets it go.
EM_JS(void, orvale_ls_take_text, (char* buf, int size), {
    stringToUTF8(Module.orvaleTextOut || "", buf, size);
    Module.orvaleTextOut = null;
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

// The browser's database (LocalStorageStore.js): 0 none in this browser, 1 open, 2 failed.
EM_JS(int, orvale_idb_state, (), {
    var d = Module.orvaleDurable;
    if (!d || d.state === "missing") return 0;
    return d.state === "ok" && d.db ? 1 : 2;
});

EM_JS(int, orvale_idb_last_failed, (), {
    return Module.orvaleDurable && Module.orvaleDurable.lastFailed ? 1 : 0;
});

// The generation of the record read at start (0 when none); its entries are kept for
// orvale_ls_take_text and their length in UTF-8 bytes is put at lengthOut.
EM_JS(double, orvale_idb_snapshot, (int* lengthOut), {
    var d = Module.orvaleDurable;
    var s = d && d.snapshot;
    if (!s) { HEAP32[lengthOut >> 2] = 0; return 0; }
    Module.orvaleTextOut = s.entries;
    HEAP32[lengthOut >> 2] = lengthBytesUTF8(s.entries);
    return s.gen;
});

// Drops the record read at start from memory once the store has taken it.
EM_JS(void, orvale_idb_forget_snapshot, (), {
    if (Module.orvaleDurable) Module.orvaleDurable.snapshot = null;
});

// Starts the transaction that puts the whole store at generation `gen`; 1 when started.
EM_JS(int, orvale_idb_write, (double gen, const char* text, int length), {
    var d = Module.orvaleDurable;
    return d && d.write(gen, Module.orvaleText(text, length)) ? 1 : 0;
});
// clang-format on

namespace eng {

// The store's own texts (the key list, the journal, the database's copy) are lists and a
// name-ordered map: the library's plain type writes them as the ordered one would, and the
// browser build carries no second parser for them.
using Json = nlohmann::json;
namespace {

constexpr std::string_view kGenKey = "\x01gen";  // under the prefix: the generation of localStorage's copy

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

// The text kept on the page by orvale_ls_list or orvale_idb_snapshot, `length` UTF-8 bytes.
std::string TakeText(int length) {
    std::string out(size_t(std::max(length, 0)) + 1, '\0');
    orvale_ls_take_text(out.data(), int(out.size()));
    out.resize(size_t(std::max(length, 0)));
    return out;
}

// The game's keys in localStorage under `prefix` (the prefix cut off, the store's own keys left
// out); nullopt when the storage cannot be listed.
std::optional<std::vector<std::string>> ListGameKeys(const std::string& prefix) {
    const int length = orvale_ls_list(prefix.data(), int(prefix.size()));
    if (length < 0) return std::nullopt;
    const auto keys = Json::parse(TakeText(length), nullptr, false);
    if (!keys.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& k : keys)
        if (k.is_string() && !k.get_ref<const std::string&>().starts_with('\x01')) out.push_back(k.get<std::string>());
    return out;
}

// A generation as stored: decimal digits only, at most 15 of them (exact in a double); else nullopt.
std::optional<int64_t> ParseGeneration(std::string_view text) {
    if (text.empty() || text.size() > 15) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The journal's text as written by Commit: an array of [key, value] and [key] entries.
std::optional<std::vector<SaveBatch::Op>> ParseJournal(const std::string& text) {
    const auto journal = Json::parse(text, nullptr, false);
    if (!journal.is_array()) return std::nullopt;
    std::vector<SaveBatch::Op> ops;
    for (const auto& e : journal) {
        if (!e.is_array() || e.empty() || e.size() > 2 || !e[0].is_string() || (e.size() == 2 && !e[1].is_string()))
            return std::nullopt;
        ops.push_back({e[0].get<std::string>(),
                       e.size() == 2 ? std::optional<std::string>(e[1].get<std::string>()) : std::nullopt});
    }
    return ops;
}

void ApplyTo(std::map<std::string, std::string, std::less<>>& view, const std::vector<SaveBatch::Op>& ops) {
    for (const auto& op : ops) {
        if (op.key.starts_with('\x01')) continue;  // the store's own keys are not the game's
        if (op.value) view[op.key] = *op.value;
        else view.erase(op.key);
    }
}

}  // namespace

LocalStorageStore::LocalStorageStore(std::string prefix)
    : prefix_(std::move(prefix)), journalKey_(prefix_ + "\x01journal"), genKey_(prefix_ + std::string(kGenKey)) {
    orvale_ls_define_helpers();
    localReadable_ = orvale_ls_readable() == 1;
    localWritable_ = localReadable_ && orvale_ls_writable() == 1;
    openElsewhere_ = orvale_ls_open_elsewhere() == 1;
    tookOver_ = !openElsewhere_ && orvale_ls_took_over() == 1;
    if (!localReadable_) Log::Warning("save store: the browser gives no localStorage");
    else if (!localWritable_)
        Log::Warning("save store: localStorage refuses writes (storage full?); what it holds is still read");
    if (openElsewhere_) Log::Warning("save store: the game is open in another tab; this one will not save");

    if (localReadable_) {
        if (openElsewhere_) {
            // The other tab owns the store, its journal included: read through it, never write.
            if (auto text = ValueOf(journalKey_))
                if (auto ops = ParseJournal(*text)) pending_ = std::move(*ops);
        } else {
            ReplayJournal();
        }
    }
    View local, durable;
    int64_t localGen = 0, durableGen = 0;
    const bool listed = localReadable_ && ReadLocal(local, localGen);
    const bool haveDurable = ReadDurable(durable, durableGen);
    if (haveDurable && (durableGen > localGen || !listed)) {
        // localStorage had not reached the disk when the browser ended, or it could not keep up.
        Log::Info("save store: the browser database holds save " + std::to_string(durableGen) +
                  ", newer than localStorage's " + std::to_string(localGen) + "; the game goes on from it");
        view_ = std::move(durable);
        unreadable_.clear();
        loadedFromDurable_ = true;
        localBehind_ = true;
    } else {
        view_ = std::move(local);
    }
    if (!pending_.empty()) localBehind_ = true;  // written whole with the next commit
    gen_ = std::max(localGen, durableGen);
    if (!IsAvailable()) Log::Error("save store: the browser gives no storage; nothing will be saved");
}

bool LocalStorageStore::ReadLocal(View& view, int64_t& gen) {
    const auto keys = ListGameKeys(prefix_);
    if (!keys) {
        Log::Error("save store: localStorage cannot be listed; nothing of it is read");
        return false;
    }
    for (const std::string& key : *keys) {
        StoreRead r = ReadKey(Full(key));
        if (r.found()) view[key] = std::move(r.value);
        else if (r.status == ReadStatus::Unreadable) unreadable_.insert(key);
    }
    ApplyTo(view, pending_);
    for (const auto& op : pending_) unreadable_.erase(op.key);
    gen = 0;
    std::optional<std::string> genText;
    for (size_t i = pending_.size(); i-- > 0;)
        if (pending_[i].key == kGenKey) {
            genText = pending_[i].value;
            break;
        }
    if (!genText) genText = ValueOf(genKey_);
    if (genText) {
        if (auto g = ParseGeneration(*genText)) gen = *g;
        else Log::Warning("save store: localStorage's generation \"" + genText->substr(0, 40) + "\" is malformed");
    }
    return true;
}

bool LocalStorageStore::ReadDurable(View& view, int64_t& gen) const {
    int length = 0;
    const double stored = orvale_idb_snapshot(&length);
    if (!(stored >= 1)) return false;
    const std::string text = TakeText(length);
    orvale_idb_forget_snapshot();
    if (stored > 9e15) {
        Log::Error("save store: the browser database's save has a generation out of range; it is not used");
        return false;
    }
    const auto entries = Json::parse(text, nullptr, false);
    if (!entries.is_object()) {
        Log::Error("save store: the browser database's save is not readable; it is not used");
        return false;
    }
    for (const auto& item : entries.items()) {
        const std::string& key = item.key();
        if (!item.value().is_string() || key.starts_with('\x01')) {
            Log::Warning("save store: the browser database's entry \"" + key.substr(0, 40) +
                         "\" is malformed; left out");
            continue;
        }
        view[key] = item.value().get<std::string>();
    }
    gen = int64_t(stored);
    return true;
}

bool LocalStorageStore::DurableUsable() const { return orvale_idb_state() == 1; }

bool LocalStorageStore::StillOwner() {
    if (openElsewhere_) return false;
    if (orvale_ls_owns() == 1) return true;
    openElsewhere_ = true;
    Log::Warning("save store: another tab has taken the game over; this one saves no more");
    return false;
}

bool LocalStorageStore::Writable() const {
    if (openElsewhere_ || orvale_ls_owns() != 1) return false;
    return localWritable_ || (DurableUsable() && orvale_idb_last_failed() == 0);
}

std::string LocalStorageStore::Notice() const {
    if (!IsAvailable()) return "This browser does not let the game store your progress.";
    if (openElsewhere_ || orvale_ls_owns() != 1)
        return "The game is open in another tab; progress made here is not saved.";
    if (!Writable()) return "Storage is full: your island is safe, but new progress cannot be saved.";
    if (tookOver_) return "The game was closed in the other tab; progress made here is saved again.";
    return {};
}

StoreRead LocalStorageStore::Read(std::string_view key) const {
    if (unreadable_.contains(key)) return {ReadStatus::Unreadable, {}};
    const auto it = view_.find(key);
    if (it == view_.end()) return {ReadStatus::Missing, {}};
    return {ReadStatus::Found, it->second};
}

std::vector<SaveBatch::Op> LocalStorageStore::WholeLocal(const View& view) const {
    std::vector<SaveBatch::Op> ops;
    if (const auto keys = ListGameKeys(prefix_))
        for (const std::string& key : *keys)
            if (!view.contains(key)) ops.push_back({key, std::nullopt});
    for (const auto& [key, value] : view) ops.push_back({key, value});
    return ops;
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
    for (size_t i = done; i-- > 0;)
        if (!Write(Full(ops[i].key), old[i])) {
            // localStorage no longer holds what the view does: it is written whole next time.
            localBehind_ = true;
            Log::Error("save store: \"" + ops[i].key + "\" could not be put back in localStorage");
        }
}

bool LocalStorageStore::Commit(const SaveBatch& batch) {
    if (!IsAvailable()) return false;
    if (!StillOwner()) {
        Log::Warning("save store: not saved, the game is open in another tab");
        return false;
    }
    const auto& ops = batch.Ops();
    for (const auto& op : ops) {
        if (!ValidUtf8(op.key) || (op.value && !ValidUtf8(*op.value))) {
            Log::Error("save store: not saved, \"" + op.key +
                       "\" is not valid UTF-8 text the browser can keep exactly");
            return false;
        }
        if (op.key.starts_with('\x01')) {
            Log::Error("save store: not saved, the key \"" + op.key.substr(1) + "\" is the store's own");
            return false;
        }
    }
    if (ops.empty()) return true;

    View next = view_;
    ApplyTo(next, ops);
    const int64_t gen = gen_ + 1;
    bool local = false;
    if (localWritable_) {
        std::vector<SaveBatch::Op> write = localBehind_ ? WholeLocal(next) : ops;
        // A single write needs no journal: the generation follows it, and a generation left behind
        // only makes this copy look older than it is (the other copy holds the same then).
        const bool single = write.size() == 1;
        if (!single) write.push_back({std::string(kGenKey), std::to_string(gen)});
        local = CommitLocal(write);
        if (local && single && !Write(genKey_, std::to_string(gen)))
            Log::Warning("save store: localStorage's generation could not be updated");
        if (local) {
            pending_.clear();
            localBehind_ = false;
        }
    }
    bool durable = false;
    if (DurableUsable()) {
        Json all = Json::object();
        for (const auto& [key, value] : next) all[key] = value;
        const std::string text = all.dump();  // valid UTF-8 throughout: checked above and when read
        durable = orvale_idb_write(double(gen), text.data(), int(text.size())) == 1;
        if (!durable) Log::Error("save store: the browser database refused to start the save");
    }
    if (!local && !durable) {
        Log::Error("save store: not saved, the browser refused the write (storage full?); the previous save stays");
        return false;
    }
    // The database alone took it: localStorage is written whole with the next commit it takes.
    if (!local) localBehind_ = true;
    view_ = std::move(next);
    for (const auto& op : ops) unreadable_.erase(op.key);
    gen_ = gen;
    return true;
}

bool LocalStorageStore::CommitLocal(const std::vector<SaveBatch::Op>& ops) {
    if (ops.size() == 1) {
        // A single setItem either happens or not.
        if (Write(Full(ops[0].key), ops[0].value)) return true;
        Log::Error("save store: writing \"" + ops[0].key + "\" was refused by localStorage (storage full?)");
        return false;
    }
    std::vector<std::optional<std::string>> old;
    old.reserve(ops.size());
    Json journal = Json::array();
    for (const auto& op : ops) {
        old.push_back(ValueOf(Full(op.key)));
        journal.push_back(op.value ? Json::array({op.key, *op.value}) : Json::array({op.key}));
    }
    std::string text;
    try {
        text = journal.dump();  // strict: the journal holds exactly the bytes of the batch
    } catch (const std::exception& e) {
        Log::Error(std::string("save store: the journal cannot hold the batch: ") + e.what());
        return false;
    }
    // An unfinished journal of an earlier start stays the truth of localStorage until this one is
    // written whole: it is put back when this batch fails.
    const std::optional<std::string> earlier = pending_.empty() ? std::nullopt : ValueOf(journalKey_);
    if (!Write(journalKey_, text)) {
        const bool freesRoom =
            std::all_of(ops.begin(), ops.end(), [](const SaveBatch::Op& op) { return !op.value || op.key == kGenKey; });
        if (freesRoom && pending_.empty()) {
            // Deleting keys from a full storage: no room for the journal, so the keys go one by
            // one (deletions cannot be refused for want of room), the generation last.
            size_t done = 0;
            if (Apply(ops, done)) return true;
        }
        Log::Error("save store: localStorage refused the save (storage full?); nothing of it was changed");
        return false;
    }
    size_t done = 0;
    if (!Apply(ops, done)) {
        // Free the journal's room first, then put back what was there before.
        Write(journalKey_, std::nullopt);
        Undo(ops, old, done);
        if (earlier) Write(journalKey_, earlier);
        Log::Error("save store: writing \"" + ops[done].key +
                   "\" was refused by localStorage (storage full?); its part of the save was undone");
        return false;
    }
    Write(journalKey_, std::nullopt);
    return true;
}

bool LocalStorageStore::ReplayJournal() {
    const auto text = ValueOf(journalKey_);
    if (!text) {
        pending_.clear();
        return true;
    }
    auto ops = ParseJournal(*text);
    size_t done = 0;
    if (!ops) {
        // Not a journal this game wrote whole: keep it aside for inspection, apply nothing.
        Write(journalKey_ + ".unreadable", *text);
        Log::Error("save store: an unfinished save could not be read; it is kept aside and the earlier data kept");
    } else if (!Apply(*ops, done)) {
        pending_ = std::move(*ops);
        Log::Error(
            "save store: an unfinished save could not be completed yet; it is kept and read from, and "
            "written again with the next save");
        return false;
    } else {
        Log::Info("save store: completed a save that was cut off");
    }
    pending_.clear();
    Write(journalKey_, std::nullopt);
    return true;
}

}  // namespace eng
#endif
