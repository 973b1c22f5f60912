#pragma once
// The fly-to-counter effects. Until their own work lands they only record the effects they are
// asked for (in `calls`, in order); nothing flies and nothing is added on arrival yet.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class UI_ResourcesPopupController : public eng::Component {
  public:
    static UI_ResourcesPopupController* instance;
    static UI_ResourcesPopupController* Instance() { return instance; }

    struct Call {
        int32_t restype = 0;
        double amount = 0;
        eng::Vec2 spawnpos;
        std::string type;
    };
    std::vector<Call> calls;

    void Awake() override;
    void OnDestroy() override;

    void PopupsEffectCoroutine(int32_t _restype, double _amount, eng::Vec2 _spawnpos, const std::string& _type);
    void PopupsEffect(int32_t _restype, double _amount, eng::Vec2 _spawnpos, const std::string& _type);
};
