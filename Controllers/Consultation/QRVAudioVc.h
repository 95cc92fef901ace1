#pragma once

#include "Controllers/Base/BaseViewController.h"

// The screen shown over the call test screen while a call comes in.
class QRVAudioVc final : public BaseViewController {
    Q_OBJECT
public:
    using BaseViewController::BaseViewController;
};
