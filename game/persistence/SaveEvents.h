#pragma once
// What the save driver says to the rest of the game, and what it asks of it. Persistence includes
// nothing of the game: every stateful object writes its fields into the record the save event
// carries and reads them back from the one the load event carries, and whoever knows the answer
// to one of the driver's requests (the catalogue's bounds, whether the first tutorial is over)
// answers it by subscribing.
#include <cstdint>
#include <string>

#include "game/persistence/SaveData.h"
#include "platform/core/Event.h"
#include "platform/store/SaveBatch.h"

struct SaveEvents {
    // Before a record is written: copy your fields into it.
    static eng::Event<Dt&> saveAllDataEvent_New;
    // After a record was read and repaired: copy your fields back from it and rebuild.
    static eng::Event<const Dt&> loadAllDataEvent_New;
};

struct SaveRequests {
    // Fill in your part of what a stored record may hold (the catalogue's sizes, the board's).
    static eng::Event<SaveLimits&> limits;
    // The first tutorial's state, 1 once it is done; nothing is saved before (left at 1 when
    // no tutorial answers).
    static eng::Event<int32_t&> mainTutorialDone;
    // Every reward still flying to its counter lands now, so that the save keeps it.
    static eng::Event<> landFlyingRewards;
    // A line for the player about their save.
    static eng::Event<const std::string&> tellPlayer;
    // The stored game is loaded: the splash may go.
    static eng::Event<> loadingOver;
    // A save is about to be committed: add keys of your own, written with the game (all or
    // nothing). Never the game's own keys.
    static eng::Event<eng::SaveBatch&> moreKeys;
};

// Subscribes a stateful object's SaveNew(Dt&) / LoadNew(const Dt&) to the driver's events.
template <typename T>
void SubscribeSaveEvents(eng::Subscription& _save, eng::Subscription& _load, T* _obj) {
    _save = eng::Subscription(SaveEvents::saveAllDataEvent_New, [_obj](Dt& d) { _obj->SaveNew(d); });
    _load = eng::Subscription(SaveEvents::loadAllDataEvent_New, [_obj](const Dt& d) { _obj->LoadNew(d); });
}
