/*
 * Edits a single value, the identity card number, and saves it for the doctor. The field starts
 * with the number from the shared record; save() checks the form and posts it, and a successful
 * answer updates the record and closes the page. A number that fails the check, or a request that
 * fails, leaves the page open with the text in place.
 */
#include "Controllers/Profile/QRVIdentityCardVc.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Text/NSString+regular.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Network/Endpoints.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

using platform::Services;

namespace {

constexpr auto kTagSave = "save";

} // namespace

QRVIdentityCardVc::QRVIdentityCardVc(QWidget* parent)
    : BaseViewController(parent)
{
}

void QRVIdentityCardVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("医生身份证号"));
    backBtn();
    setNaviBarButtonItemImage(
        QString(), 0, 0, 44, 44, QStringLiteral("保存"), [this] { save(); }, QStringLiteral("right"), Palette::kWhite);
    hideKeyboardByTapGesture();
    fillBackground(this, AppStyle::kBackground);

    const int W = platform::MainScreen::main().width();
    auto* row = new QWidget(this);
    row->setGeometry(0, 10, W, 44);
    fillBackground(row, Palette::kWhite);
    // Hairlines on the first and last pixel rows of the strip: it is 44 high, so the last row is
    // 43.
    for (const int y : { 0, 43 }) {
        auto* line = new QWidget(row);
        line->setGeometry(0, y, W, 1);
        fillBackground(line, Palette::kHairline);
    }
    auto* field = ::textField<QLineEdit>(
        row, QStringLiteral("身份证号"), QStringLiteral("请输入身份证号"), QRect(10, 0, W - 20, 44));
    field->setClearButtonEnabled(true);
    // Only a hint to the keyboard: digits are preferred, but letters can still be typed, which
    // numbers ending in X need.
    field->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    if (m_docInfoModel && !m_docInfoModel->id_number.isEmpty())
        field->setText(m_docInfoModel->id_number);
    m_textField = field;
}

void QRVIdentityCardVc::save()
{
    endEditing();
    const QString number = m_textField->text();
    if (!NSStringRegular::validateIdentityCard(number)) {
        Services::statusHud().showInfo(QString::fromUtf8(kInvalidText));
        return;
    }
    postWithDic(kTagSave, endpoint::user::setidcard, nullptr,
        valueKeys(AccountTool::token(), "access_token",
            m_docInfoModel ? std::optional<qint64>(m_docInfoModel->id) : std::nullopt, "doctor_id", number,
            "id_number"));
}

void QRVIdentityCardVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // Any status but 200 ends here, so the record keeps its former number.
    if (tag != QLatin1String(kTagSave) || status != 200)
        return;
    Services::statusHud().showInfo(QString::fromUtf8(kSavedText));
    // The record is optional; without one the number is saved with the service and nothing local
    // changes.
    if (m_docInfoModel)
        m_docInfoModel->id_number = m_textField->text();
    if (auto* nav = navigationController())
        nav->popViewController(true);
}
