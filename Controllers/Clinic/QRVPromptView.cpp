/*
 * Chooses the prompts from the audit states of the clinic and its doctors, then stacks the shown
 * ones and adds up the height they take. Both labels exist from the start and are only shown,
 * moved or hidden, so the same view can be judged again whenever the clinic or its doctors change.
 */
#include "Controllers/Clinic/QRVPromptView.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Models/Base/PublishState.h"
#include "Platform/ui/MainScreen.h"

QRVPromptView::QRVPromptView(QWidget* parent)
    : QWidget(parent)
    , m_promptClinicLabel(makeLabel())
    , m_promptDoclabel(makeLabel())
{
}

InsetsLabel* QRVPromptView::makeLabel()
{
    auto* label = new InsetsLabel(QMarginsF(10, 10, 10, 10), this);
    styleLabel(label, LabelStyle { .fontSize = 17, .color = kPromptOrange, .wordWrap = true });
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LayerBorder::apply(label, 1, kPromptOrange);
    label->setGeometry(0, 0, 0, 0);
    label->hide();
    return label;
}

// True for an empty list as well.
bool QRVPromptView::noOneExamineSuccess(const QList<DoctorInfoModel>& docArray)
{
    for (const DoctorInfoModel& doctor : docArray)
        if (doctor.publish == PublishState::Approved || doctor.publish == PublishState::ChangeUnderReview)
            return false;
    return true;
}

// Applies the clinic's own test to each doctor, so a change to clinicNeedsPrompt changes both
// prompts.
bool QRVPromptView::isExistNoEnableDoctor(const QList<DoctorInfoModel>& docArray)
{
    for (const DoctorInfoModel& doctor : docArray)
        if (clinicNeedsPrompt(doctor.publish))
            return true;
    return false;
}

bool QRVPromptView::clinicNeedsPrompt(qint64 publish)
{
    return publish == PublishState::NotSubmitted || publish == PublishState::UnderReview
        || publish == PublishState::Rejected || publish == PublishState::ChangeAllowed;
}

double QRVPromptView::judgementWithClinic(const ClinicModel& clinic, const QList<DoctorInfoModel>& docArray)
{
    const int w = platform::MainScreen::main().width();
    const QFont font = AppStyle::systemFont(17);
    // The label is w - 20 wide and its insets take 10 on each side, so the text wraps at w - 40:
    // 280 on a screen of 320.
    const auto textHeight = [&](const char* text) { return wrappedTextHeight(font, QString::fromUtf8(text), w - 40); };
    double height = 0;
    if (clinicNeedsPrompt(clinic.publish)) {
        const int h = textHeight(kClinicPrompt);
        m_promptClinicLabel->setText(QString::fromUtf8(kClinicPrompt));
        m_promptClinicLabel->setGeometry(10, 10, w - 20, h + 20);
        m_promptClinicLabel->show();
        // The label's h + 20 plus the gap of 10 above it.
        height += h + 30;
    } else {
        m_promptClinicLabel->setGeometry(0, 0, 0, 0);
        m_promptClinicLabel->hide();
    }
    // The order matters: doctors who are all under review get the no-doctor prompt, while one
    // approved and one rejected get the some-doctors prompt.
    const char* doctorText = nullptr;
    if (docArray.isEmpty() || noOneExamineSuccess(docArray))
        doctorText = kNoDoctorPrompt;
    else if (isExistNoEnableDoctor(docArray))
        doctorText = kSomeDoctorsPrompt;
    if (doctorText) {
        const int h = textHeight(doctorText);
        // isHidden() reports the label's own flag, whereas isVisible() would be false until the
        // parent is on screen. With h = 40 the clinic label spans 10 to 70, and the doctor label
        // starts at 80.
        const int clinicBottom = !m_promptClinicLabel->isHidden() ? m_promptClinicLabel->geometry().bottom() + 1 : 0;
        m_promptDoclabel->setText(QString::fromUtf8(doctorText));
        m_promptDoclabel->setGeometry(10, clinicBottom + 10, w - 20, h + 20);
        m_promptDoclabel->show();
        height += h + 30;
    } else {
        m_promptDoclabel->setGeometry(0, 0, 0, 0);
        m_promptDoclabel->hide();
    }
    // The bottom margin, which is the whole height when neither prompt shows. Two prompts with h =
    // 40 give 70 + 70 + 10 = 150.
    height += 10;
    m_footerHeight = height;
    return height;
}
