#pragma once
// Subscribing a stateful object's SaveNew / LoadNew to the save driver's events while it is
// enabled.
#include "game/persistence/SavingScript.h"
#include "platform/core/Event.h"

template <typename T>
void SubscribeSaveEvents(eng::EventToken& _save, eng::EventToken& _load, T* _obj) {
    _save = SavingScript::saveAllDataEvent_New.Subscribe([_obj] { _obj->SaveNew(); });
    _load = SavingScript::loadAllDataEvent_New.Subscribe([_obj] { _obj->LoadNew(); });
}

inline void UnsubscribeSaveEvents(eng::EventToken& _save, eng::EventToken& _load) {
    if (_save) SavingScript::saveAllDataEvent_New.Unsubscribe(_save);
    if (_load) SavingScript::loadAllDataEvent_New.Unsubscribe(_load);
    _save = _load = 0;
}
