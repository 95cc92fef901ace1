/*
 * Confirms the submitted registration and turns the new doctor into the signed-in user. The page
 * is stacked from top to bottom with a running y, and its button runs nextBtnClick, which needs
 * the record given through setDocModel.
 */
#include "Controllers/Login/KDWRegisteredFourVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Login/RegistrationStepHeader.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Base/SessionKeys.h"
#include "Platform/Services.h"
#include "Platform/UserDefaults.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

using platform::Services;

namespace {

const LabelStyle kDoneStyle { .color = Palette::kAccentOrange, .alignment = Qt::AlignCenter };
const LabelStyle kNoteStyle { .fontSize = 14, .color = Palette::kDark, .wordWrap = true };

} // namespace

KDWRegisteredFourVC::KDWRegisteredFourVC(QWidget* parent)
    : BaseViewController(parent)
{
}

void KDWRegisteredFourVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    fillBackground(this, Palette::kGroupedBackground);
    setTitle(QStringLiteral("注册"));
    // There is no way back from here, since the registration has already been submitted.
    hideBackBtn();

    const int W = platform::MainScreen::main().width();
    // The header's strip and hairline only: the screen's own grey follows.
    auto* header = new RegistrationStepHeader(4, false, this);
    header->setGeometry(0, 0, W, RegistrationStepHeader::stripHeight() + 1);
    // bottom() is the header's last row, so 1 more reaches the first free one and 20 is the gap.
    // Each later block adds its own height and gap to y in the same way.
    int y = header->geometry().bottom() + 1 + 20;
    imageView(this, QStringLiteral("expression"), QRect((W - 56) / 2, y, 56, 56));
    y += 56 + 10;
    plainLabel(this, QString::fromUtf8(kDoneText), kDoneStyle, QRect(0, y, W, 17));
    y += 17 + 20;
    const QString note = QString::fromUtf8(kNoteText);
    // Measured with the font and width the label gets, W - 20, so the wrapped note fits and the
    // button below moves down with it.
    const int noteHeight = wrappedTextHeight(fontOf(kNoteStyle), note, W - 20);
    plainLabel(this, note, kNoteStyle, QRect(10, y, W - 20, noteHeight));
    y += noteHeight + 20;
    platform::Button* next = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("进入首页"));
    next->setParent(this);
    next->setGeometry(10, y, W - 20, 44);
    connect(next, &QAbstractButton::clicked, this, [this] { nextBtnClick(); });
    m_nextBtn = next;
}

// The role and the doctor's record are stored before the main view is shown, so that they are in
// place when it is built. Without a record the button does nothing, which keeps an incomplete
// session from being started.
void KDWRegisteredFourVC::nextBtnClick()
{
    if (!m_docModel)
        return;
    platform::UserDefaults& defaults = Services::defaults();
    defaults.setObject(SessionKeys::personType, QString::fromLatin1(SessionKeys::doctor));
    AccountTool::storeDoctorInfo(*m_docModel);
    AccountTool::loginHX();
    AccountTool::showMainView(false, true);
}
