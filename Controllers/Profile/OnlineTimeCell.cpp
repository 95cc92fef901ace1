/*
 * Shows one time slot as a text and a choice image, both read from the model given to
 * setOnlineModel. The cell shares the model but does not watch it, so a changed is_select appears
 * only after another call.
 */
#include "Controllers/Profile/OnlineTimeCell.h"

#include "Controllers/Utils/Builder.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"

OnlineTimeCell::OnlineTimeCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    const int w = platform::MainScreen::main().width();
    resize(w, 44);
    // Runs from x 75 to w − 60, which leaves 20 before the image at w − 40.
    m_titleLab = plainLabel(contentView(), QString(), LabelStyle {}, QRect(kLabelColumn + 15, 0, w - 135, 44));
    m_markBtn = new platform::Button(contentView());
    m_markBtn->setGeometry(w - 40, 7, 30, 30);
    // The row takes the tap: the image only shows the choice.
    m_markBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OnlineTimeCell::setOnlineModel(const std::shared_ptr<OnlineStateModel>& model)
{
    m_onlineModel = model;
    m_titleLab->setText(model ? model->descriptions : QString());
    // A null model gives the unchecked image and an empty text.
    const QString image = model && model->is_select ? QStringLiteral("checked") : QStringLiteral("check");
    m_markBtn->setImage(platform::imageNamed(image));
    m_markBtn->setAccessibleName(m_titleLab->text());
    m_markBtn->setAccessibleDescription(image);
}
