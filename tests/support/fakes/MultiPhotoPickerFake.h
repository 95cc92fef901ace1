#pragma once

#include "Platform/ui/MultiPhotoPicker.h"

namespace fakes {

// Hands back, when asked, the pictures the test chose, by the picker's rule; records each request.
class MultiPhotoPickerFake final : public platform::MultiPhotoPicker {
public:
    void pick(QWidget*, const QList<platform::PhotoPickerItem>& alreadyChosen, int maximum, Done done,
        std::function<void()> closed) override
    {
        chosenCounts << int(alreadyChosen.size());
        maximums << maximum;
        if (done)
            done(merged(alreadyChosen, picked, maximum));
        if (closed)
            closed();
    }
    QList<platform::PhotoPickerItem> picked;
    QList<int> chosenCounts;
    QList<int> maximums;
};

} // namespace fakes
