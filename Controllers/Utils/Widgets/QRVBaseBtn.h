#pragma once

#include "Platform/ui/Button.h"

// A button without a pressed look: the picture buttons of the document and honour upload pages keep
// showing their picture while held down.
class QRVBaseBtn : public platform::Button {
    Q_OBJECT
public:
    using platform::Button::Button;

    void setHighlighted(bool highlighted) override { (void)highlighted; }
};
