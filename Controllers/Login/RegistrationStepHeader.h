#pragma once

#include <QWidget>

// The strip over the four doctor registration screens: the caption, the step picture and the four
// step names, the current one green, the ones done grey, the ones to come dark; then a hairline and
// a gap in the grouped-table grey.
class RegistrationStepHeader final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepCount = 4;

    // `step` 1 to 4; `closingLine` draws a second hairline under the gap.
    RegistrationStepHeader(int step, bool closingLine, QWidget* parent = nullptr);

    int step() const { return m_step; }
    // The white strip's height, without the hairline and the gap under it.
    static int stripHeight();
    static int fullHeight(bool closingLine);

    // The colour of a step's name on the screen of `current`.
    static QColor labelColor(int step, int current);

private:
    int m_step;
};
