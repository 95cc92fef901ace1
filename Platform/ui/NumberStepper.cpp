/*
 * Lays a centred number between two square buttons and keeps the three in agreement. Both buttons
 * end in step(), which goes through setValue() and then emits valueChanged; a direct setValue()
 * stays silent. The clamp, the text and the minus button's enabled state are all handled in
 * setValue(), so a new way of changing the number should go through it too.
 */
#include "Platform/ui/NumberStepper.h"

#include "Platform/ui/Button.h"
#include "Platform/ui/Palette.h"

#include <QLineEdit>

namespace platform {

namespace {

Button* stepButton(QWidget* parent, const QString& title, const QString& name)
{
    auto* button = new Button(parent);
    button->setTitle(title);
    button->setTitleColor(platform::palette::kStepperText);
    button->setTitleColor(platform::palette::kStepperDisabled, Button::State::Disabled);
    button->setBackgroundColor(platform::palette::kWhite);
    button->setBackgroundColor(platform::palette::kPressedGrey, Button::State::Highlighted);
    QFont font = button->font();
    font.setPixelSize(18);
    button->setTitleFont(font);
    button->setAccessibleName(name);
    return button;
}

} // namespace

NumberStepper::NumberStepper(QWidget* parent)
    : QWidget(parent)
    , m_minus(stepButton(this, QStringLiteral("−"), QStringLiteral("减少")))
    , m_plus(stepButton(this, QStringLiteral("+"), QStringLiteral("增加")))
    , m_field(new QLineEdit(this))
{
    m_field->setReadOnly(true);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setAccessibleName(QStringLiteral("数量"));
    m_field->setFocusPolicy(Qt::NoFocus);
    m_field->setStyleSheet(palette::stepperFieldSheet());
    connect(m_minus, &QAbstractButton::clicked, this, &NumberStepper::stepDown);
    connect(m_plus, &QAbstractButton::clicked, this, &NumberStepper::stepUp);
    // Needs the field and the minus button to exist; it writes the first 0 and starts with minus
    // disabled.
    setValue(0);
}

void NumberStepper::setValue(int value)
{
    m_value = std::max(0, value);
    m_field->setText(QString::number(m_value));
    m_minus->setEnabled(m_value > 0);
}

void NumberStepper::stepDown()
{
    step(-1);
}

void NumberStepper::stepUp()
{
    step(1);
}

void NumberStepper::step(int delta)
{
    const int next = m_value + delta;
    // stepDown() is public and can be called at 0 even though the button is disabled: next is then
    // -1, and nothing changes or is reported.
    if (next < 0)
        return;
    setValue(next);
    emit valueChanged(m_value);
}

void NumberStepper::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int side = height();
    m_minus->setGeometry(0, 0, side, side);
    m_plus->setGeometry(width() - side, 0, side, side);
    // The field overlaps each button by one pixel. At 100 by 30 the buttons start at 0 and 70, and
    // the field runs from 29 for 42 pixels.
    m_field->setGeometry(side - 1, 0, width() - 2 * side + 2, side);
}

} // namespace platform
