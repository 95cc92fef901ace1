/*
 * Edits one text of a clinic, either its phone or its name, and posts the changed clinic to the
 * server. m_cellState decides which: kPhone means the phone and any other value the name. It is
 * read when the view loads and again on saving, so it must not change in between. save writes the
 * field into m_clinicModel and sends it; onRequestFinished then shows a hint and stays, or
 * announces the change and closes.
 */
#include "Controllers/Clinic/ChangeName_telViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Network/ClinicEditRequest.h"
#include "Network/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/MainScreen.h"
#include "Session/AccountTool.h"

namespace change_name_tel_detail {

constexpr auto kTagChange = "change";
constexpr auto kChangedClinicInfo = "changedClinicInfo";

} // namespace change_name_tel_detail

ChangeName_telViewController::ChangeName_telViewController(QWidget* parent)
    : BaseViewController(parent)
{
}

void ChangeName_telViewController::viewDidLoad()
{
    using namespace change_name_tel_detail;
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    const bool phone = m_cellState == kPhone;
    setTitle(phone ? QStringLiteral("修改客服电话") : QStringLiteral("修改诊所名称"));
    backBtn();
    hideKeyboardByTapGesture();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 40, 40, QStringLiteral("保存"), [this] { save(); }, QStringLiteral("right"), Palette::kWhite);
    fillBackground(this, AppStyle::kBackground);

    const int W = platform::MainScreen::main().width();
    auto* row = new QWidget(this);
    row->setGeometry(0, 10, W, 44);
    fillBackground(row, Palette::kWhite);
    auto* topLine = new QWidget(row);
    topLine->setGeometry(0, 0, W, 1);
    fillBackground(topLine, Palette::kHairline);
    auto* bottomLine = new QWidget(row);
    // The row is 44 px high, so y = 43 is its last pixel row.
    bottomLine->setGeometry(0, 43, W, 1);
    fillBackground(bottomLine, Palette::kHairline);

    const QString name = phone ? QStringLiteral("客服电话") : QStringLiteral("诊所名称");
    m_textField = ::textField(row, name, phone ? name : QString(), QRect(10, 10, W - 20, 24));
    m_textField->setFrame(false);
    m_textField->setClearButtonEnabled(true);
    // The starting text comes from m_contentStr, not from m_clinicModel; the model is touched only
    // in save.
    m_textField->setText(m_contentStr);
    if (phone)
        m_textField->setInputMethodHints(Qt::ImhDigitsOnly);
}

void ChangeName_telViewController::save()
{
    endEditing();
    // Saved exactly as typed: the service keeps an empty phone as the clinic having none.
    if (m_cellState == kPhone)
        m_clinicModel.phone = m_textField->text();
    else
        m_clinicModel.name = m_textField->text();
    // The model already holds the new text when the request leaves, and a failed reply does not
    // set it back. The next save overwrites it with whatever the field then contains.
    post(change_name_tel_detail::kTagChange, endpoint::clinic::edit, RecordClass::of<ClinicModel>(),
        ClinicEditRequest::params(ClinicEditRequest::Sender::PhoneEditor, m_clinicModel, AccountTool::token()));
}

void ChangeName_telViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    using namespace change_name_tel_detail;
    if (tag != QLatin1String(kTagChange))
        return;
    // On failure the screen stays open with the typed text, so saving can be tried again.
    if (status != 200) {
        showMbHudWithInfo(QStringLiteral("网络过慢，请稍候重试"));
        return;
    }
    platform::Services::statusHud().showSuccess(QStringLiteral("操作成功"));
    // Listeners receive the server's reply as a BaseInfoPtr, not the local m_clinicModel. It is
    // posted before the delayed close is started.
    platform::Services::notifications().post(kChangedClinicInfo, QVariant::fromValue(response));
    popAfter(kCloseDelayMs);
}
