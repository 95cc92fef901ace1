/*
 * Runs the medicine picker from the category request to the push of the advice summary. The reply
 * fills the category table, whose delegate call hands a medicine list to the right table, and
 * ticks there come back through `quantity`, which edits the cart. One shared cart list is handed
 * to the right table, the sheet and the summary, so their changes need no copying back, only
 * `refreshAfterChange`. The tables and the bottom bar must exist before a reply or a refresh
 * arrives, since both use them unchecked.
 */
#include "Controllers/Consultation/QRVMedicineShopVc.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/DoctorAdvisedVC.h"
#include "Controllers/Consultation/DrugsDetailsVC.h"
#include "Controllers/Consultation/GoodsView.h"
#include "Controllers/Consultation/MedicineStyle.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QJsonArray>
#include <QLabel>

namespace MS = MedicineStyle;

namespace {

constexpr int kCartSide = 40;
constexpr int kBadgeSide = 18;
constexpr int kNextWidth = 90;
constexpr int kNextHeight = 34;

// The view starts under the navigation bar, so this is also the y where the bottom bar begins. A
// 667-point screen gives 667 - 114 = 553, and the 50-point bar then ends at 603, the last 64
// points being the navigation bar's share.
int columnsHeight()
{
    return AppStyle::kScreenHeight - QRVMedicineShopVc::kColumnsInset;
}

} // namespace

QRVMedicineShopVc::QRVMedicineShopVc() = default;

// The details card is built on the window and not on this screen, so it has to be deleted by hand.
// The QPointer is null if the card has already gone, which prevents a second delete.
QRVMedicineShopVc::~QRVMedicineShopVc()
{
    if (m_drugDetails)
        delete m_drugDetails.data();
}

// Callers get the shared pointer itself and edit the list in place. The list is made once and not
// replaced afterwards, so a holder of the pointer keeps seeing the current cart.
const MedicineCart& QRVMedicineShopVc::goodsM()
{
    if (!m_goodsM)
        m_goodsM = std::make_shared<MedicineList>();
    return m_goodsM;
}

void QRVMedicineShopVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setExtendsUnderTopBar(false);
    setCustomLabP(QStringLiteral("添加建议用药"));
    setUpDockTableView();
    setUpRightTableView();
    setUpBottomView();
    // Comes last because the reply handler writes straight into the category table made above.
    dataSource();
}

void QRVMedicineShopVc::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (platform::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void QRVMedicineShopVc::setUpDockTableView()
{
    m_dockTavleView = new DockTable(this);
    m_dockTavleView->setGeometry(0, 0, DockTable::kWidth, columnsHeight());
    m_dockTavleView->setDockDelegate(this);
}

void QRVMedicineShopVc::setUpRightTableView()
{
    m_rightTableView = new CTRightTable(this);
    m_rightTableView->setGeometry(DockTable::kWidth, 0, AppStyle::kScreenWidth - DockTable::kWidth, columnsHeight());
    m_rightTableView->setRightDelegate(this);
    // The block is stored in the table, so it holds a guarded pointer and does nothing once the
    // screen is gone.
    QPointer<QRVMedicineShopVc> self(this);
    m_rightTableView->setPopUpBlock([self](const std::shared_ptr<MedicineMod>& medicine) {
        if (self)
            self->showDetails(medicine);
    });
}

void QRVMedicineShopVc::setUpBottomView()
{
    m_goodsBackView = new QWidget(this);
    m_goodsBackView->setObjectName(QStringLiteral("goodsBackView"));
    m_goodsBackView->setGeometry(0, columnsHeight(), AppStyle::kScreenWidth, kBottomBarHeight);
    fillBackground(m_goodsBackView, Palette::kWhite);
    auto* line = new QWidget(m_goodsBackView);
    line->setGeometry(0, 0, AppStyle::kScreenWidth, 1);
    fillBackground(line, MS::kHairline);

    m_goodsBtn = imageButton(m_goodsBackView, QStringLiteral("medicine_cart"), QStringLiteral("已选药品"),
        QRect(15, (kBottomBarHeight - kCartSide) / 2, kCartSide, kCartSide));
    connect(m_goodsBtn, &QAbstractButton::clicked, this, [this] { goodsAction(); });
    // The badge overlaps the cart button's corner: x = 15 + 40 - 9 - 2 = 44, while the button
    // reaches to 55.
    m_badgeLab = plainLabel(
        m_goodsBackView, QString(), MS::kBadge, QRect(15 + kCartSide - kBadgeSide / 2 - 2, 2, kBadgeSide, kBadgeSide));
    m_badgeLab->setObjectName(QStringLiteral("badgeLab"));
    m_badgeLab->setStyleSheet(MS::cartBadgeSheet(kBadgeSide));

    m_countLab = new QLabel(m_goodsBackView);
    m_countLab->setObjectName(QStringLiteral("countLab"));
    m_countLab->setTextFormat(Qt::RichText);
    m_countLab->setAlignment(Qt::AlignCenter);
    // Starts at 65 and ends 115 points short of the right edge. The next button starts 105 points
    // short of it, which leaves a gap of 10 at whatever screen width.
    m_countLab->setGeometry(
        kCartSide + 25, 0, AppStyle::kScreenWidth - 2 * (kCartSide + 25) - (kNextWidth - kCartSide), kBottomBarHeight);

    m_nextBtn = textButton(m_goodsBackView, QStringLiteral("下一步"), MS::kNextButton,
        QRect(AppStyle::kScreenWidth - kNextWidth - 15, (kBottomBarHeight - kNextHeight) / 2, kNextWidth, kNextHeight));
    connect(m_nextBtn, &QAbstractButton::clicked, this, [this] { nextAction(); });
    refreshBottomBar();
}

void QRVMedicineShopVc::dataSource()
{
    m_dockArray.clear();
    // The catalogue depends on the tenant of the consultation. Without a record the request still
    // goes out, with tenant "0".
    const QString tenant = m_zoomModel ? QString::number(m_zoomModel->tenant_id) : QStringLiteral("0");
    post(kGetClassificationList, quordoctorApi::getZoomServerApi(endpoint::quordoc::medicine::type), nullptr,
        valueKeys(AccountTool::token(), "access_token", tenant, "tenant_id"));
}

void QRVMedicineShopVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    // A failed reply leaves the category table as it was, although `dataSource` has already
    // emptied `m_dockArray`.
    if (tag != QLatin1String(kGetClassificationList) || status != 200 || !result)
        return;
    const QJsonObject data = result->value(QStringLiteral("data")).toObject();
    m_dockArray.clear();
    for (const BaseInfoPtr& r :
        BaseInfo::getListByJSONModel(data.value(QStringLiteral("type_list")).toArray(), RecordClass::of<TypeListMod>()))
        if (auto category = record_cast<TypeListMod>(r))
            m_dockArray << category;
    // Categories and medicines come from the same reply and are both set before the reload, so new
    // categories are not shown with old medicines. The selection is asked for after the reload,
    // when the new rows are in place.
    m_dockTavleView->setDockArray(m_dockArray);
    m_dockTavleView->setTotalDic(data.value(QStringLiteral("medicine")).toObject());
    m_dockTavleView->reloadData();
    m_dockTavleView->setNeedsSelection();
    m_dockTavleView->layoutIfNeeded();
}

void QRVMedicineShopVc::dockClickindexPathRow(
    const MedicineList& list, const std::optional<platform::IndexPath>&, const platform::IndexPath&)
{
    // The new category starts at its top instead of at the scroll position of the previous one.
    // The cart goes in before the reload so that the rows can be drawn against the current choice.
    m_rightTableView->setContentOffset(QPoint(0, 0), false);
    m_rightTableView->setRightArray(list);
    m_rightTableView->setGoodsCarM(goodsM());
    m_rightTableView->reloadData();
}

// Switches a medicine in or out of the cart; it does not change a count. With ids 3 and 7 in the
// cart, a call for 7 leaves 3, and another call for 7 appends it again. `medicine` must not be
// null.
void QRVMedicineShopVc::quantity(const std::shared_ptr<MedicineMod>& medicine)
{
    MedicineList& cart = *goodsM();
    bool removed = false;
    // Compares ids and not pointers, so another object for the same medicine still counts as the
    // same entry. The loop stops at the removal because the later indexes have shifted.
    for (qsizetype i = 0; i < cart.size(); ++i)
        if (cart[i]->id == medicine->id) {
            cart.removeAt(i);
            removed = true;
            break;
        }
    if (!removed)
        cart << medicine;
    refreshBottomBar();
}

void QRVMedicineShopVc::refreshBottomBar()
{
    // Counts different medicines, not packs: two medicines with three packs each show 2.
    const int entries = int(goodsM()->size());
    m_badgeLab->setVisible(entries > 0);
    m_badgeLab->setText(QString::number(entries));
    if (entries > 0) {
        // Our own text with a number: no outside text reaches the rich text.
        m_countLab->setText(MS::chosenCountText(entries));
    } else {
        m_countLab->setText(MS::noneChosenText());
    }
}

void QRVMedicineShopVc::refreshAfterChange()
{
    refreshBottomBar();
    m_dockTavleView->setNeedsSelection();
    m_dockTavleView->layoutIfNeeded();
}

void QRVMedicineShopVc::goodsAction()
{
    // A second press closes the open sheet. One that is already closing does not count as open, so
    // a press during that time can bring up a new sheet.
    if (m_goodsView && !m_goodsView->isClosing()) {
        m_goodsView->goodsViewdisMiss();
        return;
    }
    if (goodsM()->isEmpty())
        return;
    auto* sheet = new GoodsView(this, columnsHeight(), AppStyle::kScreenHeight - 214);
    QPointer<QRVMedicineShopVc> self(this);
    sheet->setRtrBlock([self] {
        if (self)
            self->refreshAfterChange();
    });
    m_goodsView = sheet;
    sheet->setDataList(goodsM());
    // The sheet covers both columns, never the bottom bar.
    m_goodsBackView->raise();
}

void QRVMedicineShopVc::showDetails(const std::shared_ptr<MedicineMod>& medicine)
{
    auto* card = new DrugsDetailsVC(window());
    card->setMedModel(medicine);
    m_drugDetails = card;
    card->initFristView();
}

void QRVMedicineShopVc::nextAction()
{
    // The sheet is closed first so that it is not left open under the summary or the question.
    if (m_goodsView)
        m_goodsView->goodsViewdisMiss();
    if (!goodsM()->isEmpty()) {
        pushAdviceVC();
        return;
    }
    // An empty cart needs a confirmation. Index 1 is "不建议用药" and goes on to the summary with the
    // empty cart; another answer leaves the doctor on this screen.
    QPointer<QRVMedicineShopVc> self(this);
    platform::AlertView::show(QString(), QStringLiteral("您还未添加任何建议用药"), QStringLiteral("添加建议用药"),
        { QStringLiteral("不建议用药") }, [self](int index) {
            if (self && index == 1)
                self->pushAdviceVC();
        });
}

void QRVMedicineShopVc::pushAdviceVC()
{
    auto* advice = new DoctorAdvisedVC;
    // Passes the shared cart and not a copy, so edits on the summary change this screen's cart
    // too; the block below then brings the bar and the tables up to date.
    advice->setDataList(goodsM());
    advice->setAdvMsg(m_adviceStr);
    advice->setZoomModel(m_zoomModel);
    QPointer<QRVMedicineShopVc> self(this);
    advice->setAdvReBlock([self] {
        if (self)
            self->refreshAfterChange();
    });
    // Without a navigation controller nothing takes the summary over, so it is deleted here.
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(advice, true);
    else
        delete advice;
}
