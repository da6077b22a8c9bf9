// The TQ page: kept so that callers stay unchanged; its operation does nothing.
// GL thread only.
#pragma once

#include "Common/Classes/Util/Singleton.h"

class TQManager : public Singleton<TQManager> {
public:
    void Initialize() override {}
    void Destroy() override {}

    void ShowTQ() {}

private:
    friend class Singleton<TQManager>;
    TQManager() = default;
};
