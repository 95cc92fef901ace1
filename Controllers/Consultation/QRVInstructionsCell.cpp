/*
 * Draws one phrase in a bordered label and turns a press and release on it into a signal. It does
 * not change its own selection: whoever receives `tapped` does that through setSelected.
 */
#include "Controllers/Consultation/QRVInstructionsCell.h"

#include "Controllers/Consultation/Style.h"
#include "Controllers/Utils/Widgets/InsetsLabel.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"

#include <QMouseEvent>

namespace S = ConsultationStyle;

QRVInstructionsCell::QRVInstructionsCell(QWidget* parent)
    : QWidget(parent)
{
    auto* label = new InsetsLabel(QMarginsF(5, 0, 5, 0), this);
    // Markup characters in a phrase are shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppStyle::systemFont(S::kAdviceFont));
    label->setAlignment(Qt::AlignCenter);
    // The chip takes the tap, wherever on it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    AppStyle::setTextColor(label, S::kChipText);
    LayerBorder::apply(label, 0.6, S::kHairline, 3);
    m_instructionsLabel = label;
}

void QRVInstructionsCell::setPhrase(const QString& phrase)
{
    m_instructionsLabel->setText(phrase);
    m_instructionsLabel->setAccessibleName(phrase);
    // The label takes the chip's present size, so the chip's geometry has to be set before the
    // phrase.
    m_instructionsLabel->setGeometry(rect());
}

QString QRVInstructionsCell::phrase() const
{
    return m_instructionsLabel->text();
}

void QRVInstructionsCell::mousePressEvent(QMouseEvent* event)
{
    // Without this the press would pass to the parent, and the release with it.
    event->accept();
}

void QRVInstructionsCell::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Sliding off the chip before letting go cancels the tap.
    if (rect().contains(event->position().toPoint()))
        emit tapped(this);
}
