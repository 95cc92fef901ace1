/*
 * Shows the patient, the advice and the chosen medicines of a consultation, then submits them in
 * two steps: the advice is added first, and only when that succeeds is the consultation ended. The
 * table source draws from the screen's advice, cart and "no medicine" flag, so a change to them is
 * followed by a reload. The cart is shared with the picker, which is told of removals through
 * m_advReBlock. Replies come back to onRequestFinished and are told apart by tag, while
 * m_adviceAdded and m_finished decide what another tap on the button may still do.
 */
#include "Controllers/Consultation/DoctorAdvisedVC.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/CCGoodsCell.h"
#include "Controllers/Consultation/MedicineStyle.h"
#include "Controllers/Utils/Global.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/Time.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "Session/AccountTool.h"

#include <QLabel>

using platform::IndexPath;
using platform::Services;
using platform::TableView;
namespace MS = MedicineStyle;

namespace {

constexpr int kSectionCaptionHeight = 40;
constexpr int kFooterHeight = 84;
constexpr int kPlainRowHeight = 44;
constexpr int kW = AppStyle::kScreenWidth;

// The white block of the header: patient, pharmacy and its lines; returns its height.
int buildPatientBlock(QWidget* parent, const ZoomMod* zoom)
{
    // With a null parent nothing is created and only the height is worked out. Measuring and
    // drawing share this code so that the header's height always fits its contents; a change to y
    // must stay outside the parent checks.
    const QString name = zoom ? zoom->patient.name : QString();
    const Tenant tenant = zoom ? zoom->tenant : Tenant();
    if (parent) {
        imageView(parent, QStringLiteral("doctor_108"), QRect(10, 10, 80, 60));
        plainLabel(parent, name.isEmpty() ? QStringLiteral("姓名") : name, MS::kCaption, QRect(100, 10, kW - 110, 20));
        plainLabel(parent, zoom && zoom->patient.sex == 1 ? QStringLiteral("男") : QStringLiteral("女"), MS::kCaption,
            QRect(100, 40, 20, 20));
        plainLabel(parent, QStringLiteral("%1岁").arg(zoom ? zoom->patient.age : 0), MS::kCaption,
            QRect(130, 40, kW - 60, 20));
        plainLabel(parent, tenant.name.isEmpty() ? QStringLiteral("药房名称") : tenant.name, MS::kPharmacy,
            QRect(10, 80, kW - 20, 20));
    }
    int y = 105;
    const QString address = QStringLiteral("地址：%1").arg(tenant.address);
    // A longer address is limited to two lines. Without an address the line takes 20, so y runs
    // 105, 130, 160 and the block is 170 high.
    const int addressHeight = tenant.address.isEmpty()
        ? 20
        : std::min(wrappedTextHeight(AppStyle::systemFont(17), address, kW - 20, 100),
            2 * QFontMetrics(AppStyle::systemFont(17)).lineSpacing());
    if (parent)
        plainLabel(parent, address, MS::kPharmacyAddress, QRect(10, y, kW - 20, addressHeight));
    y += addressHeight + 5;
    if (parent)
        plainLabel(parent, QStringLiteral("电话：%1").arg(tenant.phone), MS::kPharmacy, QRect(10, y, kW - 20, 20));
    y += 20 + 10;
    if (parent) {
        auto* line = new QWidget(parent);
        line->setGeometry(0, y, kW, 1);
        fillBackground(line, MS::kHairline);
    }
    return y + 10;
}

int adviceRowHeight(const std::optional<QString>& advice)
{
    // Missing and empty advice are treated alike, because the cell shows a one-line placeholder
    // for both.
    if (!advice || advice->isEmpty())
        return kPlainRowHeight;
    return wrappedTextHeight(AppStyle::systemFont(MS::kAdviceFont), *advice, kW - 30, 1000) + 30;
}

} // namespace

class DoctorAdvisedVC::Source final : public platform::TableViewDataSource, public platform::TableViewDelegate {
public:
    explicit Source(DoctorAdvisedVC& screen)
        : s(screen)
    {
    }
    int numberOfSectionsInTableView(TableView*) override { return 2; }
    int numberOfRowsInSection(TableView*, int section) override
    {
        // Section 0 is the advice. Section 1 holds the medicines, or a single row of text while
        // "no medicine" is chosen, so the row count, the cell and the height must all test
        // m_isSelect the same way.
        if (section == 0 || s.m_isSelect)
            return 1;
        return s.m_dataList ? int(s.m_dataList->size()) : 0;
    }
    platform::TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override
    {
        if (indexPath.section == 0 || s.m_isSelect) {
            auto* cell = new platform::TableViewCell;
            cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
            QLabel* text = cell->textLabel();
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setFont(AppStyle::systemFont(MS::kAdviceFont));
            if (indexPath.section == 0)
                text->setText(s.m_advMsg && !s.m_advMsg->isEmpty() ? *s.m_advMsg : QStringLiteral("未填写医嘱"));
            else
                text->setText(QStringLiteral("不建议用药"));
            return cell;
        }
        // Only medicine rows are reused; the plain text rows above are made anew on each request.
        auto* cell = tableView->dequeue<CCGoodsCell>(QString::fromLatin1(CCGoodsCell::kIdentifier), indexPath);
        cell->setMedicineMod(s.m_dataList->at(indexPath.row));
        QPointer<DoctorAdvisedVC> self(&s);
        // The block asks the cell for its medicine at the time of the tap instead of capturing a
        // row number, which would be out of date once an earlier row is removed. The guarded
        // pointer covers a cell that outlives the screen.
        cell->setReBlock([self](CCGoodsCell* row) {
            if (self)
                self->removeMedicine(row->medicineMod());
        });
        return cell;
    }
    int heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override
    {
        if (indexPath.section == 0)
            return adviceRowHeight(s.m_advMsg);
        return s.m_isSelect ? kPlainRowHeight : CCGoodsCell::kHeight;
    }
    int heightForHeaderInSection(TableView*, int section) override
    {
        // Measures the block without building it and adds the caption below: 170 + 40 = 210 when
        // there is no address.
        if (section == 0)
            return buildPatientBlock(nullptr, s.m_zoomModel.get()) + kSectionCaptionHeight;
        return kSectionCaptionHeight;
    }
    QWidget* viewForHeaderInSection(TableView*, int section) override
    {
        auto* header = new QWidget;
        if (section == 0) {
            auto* block = new QWidget(header);
            fillBackground(block, Palette::kWhite);
            const int height = buildPatientBlock(block, s.m_zoomModel.get());
            // The block can be sized only now, since its height is the result of filling it.
            block->setGeometry(0, 0, kW, height);
            plainLabel(header, QStringLiteral("医嘱"), MS::kCaption, QRect(15, height, kW - 30, kSectionCaptionHeight));
            return header;
        }
        plainLabel(header, QStringLiteral("建议用药"), MS::kCaption, QRect(15, 0, 75, kSectionCaptionHeight));
        plainLabel(header, QStringLiteral("不建议用药"), MS::kCaption, QRect(kW - 100, 0, 90, kSectionCaptionHeight));
        auto* box = new platform::Button(header);
        box->setGeometry(kW - 135, 5, 30, 30);
        box->setImage(platform::imageNamed(
            s.m_isSelect ? QStringLiteral("addmedication_checkon") : QStringLiteral("addmedication_checkbox")));
        box->setAccessibleName(s.m_isSelect ? QStringLiteral("不建议用药，已选择") : QStringLiteral("不建议用药"));
        // The screen is the connection's context, so the connection ends with the screen even if
        // the button is still there.
        QObject::connect(box, &QAbstractButton::clicked, &s, [this] { s.selectBtnClick(); });
        // Replaced at each rebuild; the QPointer turns null when the old header's button is
        // deleted.
        s.m_selectBtn = box;
        return header;
    }
    int heightForFooterInSection(TableView*, int section) override { return section == 0 ? 0 : kFooterHeight; }
    QWidget* viewForFooterInSection(TableView*, int section) override
    {
        if (section == 0)
            return nullptr;
        auto* footer = new QWidget;
        platform::Button* review = Global::buttonWithLightGreenAndHeilightDarkGreenButtonTitle(QStringLiteral("确定"));
        review->setParent(footer);
        // Leaves 20 below the button, whatever its height.
        review->setGeometry(10, kFooterHeight - 20 - Global::kActionButtonHeight, kW - 20, Global::kActionButtonHeight);
        review->show();
        QObject::connect(review, &QAbstractButton::clicked, &s, [this] { s.reviewBtnClick(); });
        s.m_reviewBtn = review;
        return footer;
    }

    DoctorAdvisedVC& s;
};

DoctorAdvisedVC::DoctorAdvisedVC()
    : m_source(std::make_unique<Source>(*this))
{
}

DoctorAdvisedVC::~DoctorAdvisedVC()
{
    // The table exists only once the view has loaded. As a child widget it is deleted by the base
    // class, after m_source is gone, so its pointers are cleared here.
    if (m_tabView) {
        m_tabView->setDataSource(nullptr);
        m_tabView->setDelegate(nullptr);
    }
}

void DoctorAdvisedVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setExtendsUnderTopBar(false);
    setCustomLabP(QStringLiteral("医嘱与建议用药"));
    hideTabbar();
    // The other methods dereference the cart without a check, so a missing one is replaced by an
    // empty one.
    if (!m_dataList)
        m_dataList = std::make_shared<MedicineList>();
    // Opening with an empty cart starts with "no medicine" chosen. This has to be settled before
    // the reload below, which reads the flag.
    m_isSelect = m_dataList->isEmpty();
    m_tabView = new TableView(TableView::Style::Grouped, this);
    m_tabView->setObjectName(QStringLiteral("tabView"));
    m_tabView->setGeometry(0, 0, kW, AppStyle::kScreenHeight - 64);
    m_tabView->setBackgroundColor(AppStyle::kBackground);
    m_tabView->registerCell(QString::fromLatin1(CCGoodsCell::kIdentifier), [] { return new CCGoodsCell; });
    m_tabView->setDataSource(m_source.get());
    m_tabView->setDelegate(m_source.get());
    m_tabView->reloadData();
}

void DoctorAdvisedVC::removeMedicine(const std::shared_ptr<MedicineMod>& medicine)
{
    // Shared pointers compare by address, so this removes that very object and not another one
    // with equal fields. Removing the last medicine leaves section 1 empty and does not switch to
    // "no medicine".
    m_dataList->removeOne(medicine);
    m_tabView->reloadData();
    if (m_advReBlock)
        m_advReBlock();
}

void DoctorAdvisedVC::selectBtnClick()
{
    // Unticking loses nothing and takes effect at once, though it does not bring cleared medicines
    // back. Ticking empties the cart, so it waits for the answer to the alert.
    if (m_isSelect) {
        m_isSelect = false;
        m_tabView->reloadData();
        return;
    }
    QPointer<DoctorAdvisedVC> self(this);
    platform::AlertView::show(QString(),
        QStringLiteral("确定选择不建议用药吗？如选择不建议用药，您选择的药品将会清空。"), QStringLiteral("取消"),
        { QStringLiteral("确定") }, [self](int index) {
            // The alert may be answered after the screen is gone.
            if (self)
                self->alertViewClickedButtonAtIndex(index);
        });
}

void DoctorAdvisedVC::alertViewClickedButtonAtIndex(int buttonIndex)
{
    // Index 1 is "确定"; any other answer leaves the flag and the cart as they were.
    if (buttonIndex != 1)
        return;
    m_isSelect = true;
    // The warning promises that the chosen medicines are cleared: so they are, in the picker too.
    const bool hadMedicines = !m_dataList->isEmpty();
    // The shared list itself is emptied, not swapped for a new one, so the other holders of the
    // cart see it. Whether it held anything is noted beforehand, as the callback is needed only if
    // something was removed.
    m_dataList->clear();
    m_tabView->reloadData();
    if (hadMedicines && m_advReBlock)
        m_advReBlock();
}

// Two of A from X and one of B from Y give "A,B", "2,1" and "X,Y". An empty maker still takes its
// place, as in "X,", which keeps the positions aligned.
DoctorAdvisedVC::MedicineFields DoctorAdvisedVC::joinMedicines(const MedicineList& list)
{
    QStringList names;
    QStringList numbers;
    QStringList companies;
    for (const auto& m : list) {
        names << m->name;
        numbers << QString::number(m->goodsCount);
        companies << m->company;
    }
    return { names.join(QLatin1Char(',')), numbers.join(QLatin1Char(',')), companies.join(QLatin1Char(',')) };
}

// A name such as "A,B" would count as two entries against a single number and shift the pairs
// after it. The numbers need no check, since QString::number adds no separators. A null result
// means that the whole list can be sent.
std::shared_ptr<MedicineMod> DoctorAdvisedVC::unsendable(const MedicineList& list)
{
    for (const auto& m : list)
        if (m->name.contains(QLatin1Char(',')) || m->company.contains(QLatin1Char(',')))
            return m;
    return nullptr;
}

void DoctorAdvisedVC::reviewBtnClick()
{
    // Without a consultation, or after it has been ended, a tap does nothing. The same goes for a
    // connection type other than video and voice, as the choices below know only these two.
    if (!m_zoomModel || m_finished)
        return;
    const qint64 type = m_zoomModel->connect_type;
    if (type != ConnectType::Video && type != ConnectType::Voice)
        return;
    // Reached when the advice was accepted but ending the consultation failed: only the second
    // step is repeated, so the advice is not added twice.
    if (m_adviceAdded) {
        endConsultation();
        return;
    }
    const MedicineList chosen = m_isSelect ? MedicineList() : *m_dataList;
    if (const auto refused = unsendable(chosen)) {
        showMbHudWithInfo(QStringLiteral("药品“%1”的名称或厂家含有逗号，无法提交").arg(refused->name));
        return;
    }
    const MedicineFields fields = joinMedicines(chosen);
    // With "no medicine" chosen the makers are sent as an absent value, while the names and
    // numbers are empty strings.
    const std::optional<QString> companys = m_isSelect ? std::nullopt : std::optional<QString>(fields.companys);
    const bool video = type == ConnectType::Video;
    // Video and voice differ in the endpoint and in the key under which the request token travels,
    // "request_token" or "voice_id"; the other fields are the same.
    post(kAddAdvice,
        quordoctorApi::getZoomServerApi(video ? endpoint::quordoc::advice::add : endpoint::quordoc::advice::addVoice),
        nullptr,
        valueKeys(AccountTool::token(), "access_token", m_zoomModel->request_token,
            video ? "request_token" : "voice_id", m_advMsg, "content", fields.medicines, "medicines", fields.numbers,
            "numbers", companys, "companys"));
}

// Expects m_zoomModel to be set, which reviewBtnClick checks before any request. Both kinds post
// under one tag, so their replies share a branch in onRequestFinished.
void DoctorAdvisedVC::endConsultation()
{
    if (m_zoomModel->connect_type == ConnectType::Video) {
        post(kRejectVideoNOUI, quordoctorApi::getZoomServerApi(endpoint::quordoc::meeting::end), nullptr,
            valueKeys(m_zoomModel->request_token, "request_token", AccountTool::token(), "access_token"));
    } else if (m_zoomModel->connect_type == ConnectType::Voice) {
        post(kRejectVideoNOUI, quordoctorApi::getZoomServerApi(endpoint::request::endVoice), nullptr,
            valueKeys(m_zoomModel->request_token, "voice_id", AccountTool::token(), "access_token", kVoiceType,
                "voice_type"));
    }
}

void DoctorAdvisedVC::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>& msg, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    // The server's own message is preferred; a missing or empty one gives way to the general text.
    const QString failure = msg && !msg->isEmpty() ? *msg : QString::fromUtf8(kSendFailedText);
    if (tag == QLatin1String(kAddAdvice)) {
        if (status != 200) {
            showMbHudWithInfo(failure);
            return;
        }
        // Set before the second request goes out, so that its failure still leaves the advice
        // marked as accepted.
        m_adviceAdded = true;
        endConsultation();
    } else if (tag == QLatin1String(kRejectVideoNOUI)) {
        // A consultation the server did not end is not reported as done: the doctor may try again.
        if (status != 200) {
            showMbHudWithInfo(failure);
            return;
        }
        // Blocks further taps during the second in which the success message stays up before the
        // flow closes.
        m_finished = true;
        Services::statusHud().showSuccess(QString::fromUtf8(kDoneText));
        // Listeners are told at once, without waiting for the screen to close.
        Services::notifications().post(k_Notyfication_Complete_Advice);
        Services::scheduler().schedule(
            kCloseDelayMs, this,
            [this] {
                // By the time the delay has run out the screen may no longer be in a navigation
                // controller.
                if (platform::NavigationController* nav = navigationController())
                    nav->dismissViewController(true);
            },
            false);
    }
}
