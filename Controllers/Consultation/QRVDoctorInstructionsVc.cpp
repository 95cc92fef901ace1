/*
 * Lets a doctor compose advice by tapping phrases fetched from the server or by typing. The
 * phrases, their lit flags and their buttons sit in three lists matched by index, and reloadData
 * rebuilds the buttons whenever a reply arrives. A tap appends the phrase to the text and lights
 * its button; text changes pass through textViewDidChange, which puts out the lights of phrases no
 * longer found. Keyboard notifications shift the whole content up and back.
 */
#include "Controllers/Consultation/QRVDoctorInstructionsVc.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Consultation/QRVMedicineShopVc.h"
#include "Controllers/Consultation/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Global.h"
#include "Controllers/Utils/UIViewController+DismissKeyboard.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/LeftAlignedFlowLayout.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QJsonArray>
#include <QScrollArea>
#include <QTextEdit>
#include <cmath>

using platform::Services;

namespace {

constexpr int kCellHeight = 40;
constexpr int kInset = 10;

} // namespace

InstructionsCell::InstructionsCell(QWidget* parent)
    : QWidget(parent)
    , btn(new platform::Button(this))
{
    btn->setTitleFont(AppStyle::systemFont(17));
    btn->setTitleColor(Global::kLightGray, platform::Button::State::Normal);
    // Highlighted repeats the normal colours, so a press alone does not change the button; only
    // the selected state looks different.
    btn->setTitleColor(Global::kLightGray, platform::Button::State::Highlighted);
    btn->setTitleColor(Palette::kWhite, platform::Button::State::Selected);
    btn->setBackgroundColor(Palette::kWhite, platform::Button::State::Normal);
    btn->setBackgroundColor(Palette::kWhite, platform::Button::State::Highlighted);
    btn->setBackgroundColor(Palette::kSystemOrange, platform::Button::State::Selected);
    btn->setCornerRadius(3);
    connect(btn, &QAbstractButton::clicked, this, &InstructionsCell::btnClick);
}

void InstructionsCell::btnClick()
{
    // The block is optional; a cell without one ignores the click.
    if (btnClickBlock)
        btnClickBlock();
}

InstructionsFooterView::InstructionsFooterView(QWidget* parent)
    : QWidget(parent)
    , textView(new QTextEdit(this))
    , nextBtn(nullptr)
{
    const int w = AppStyle::kScreenWidth;
    // Pasted text loses its formatting, in keeping with the phrase checks, which read plain text.
    textView->setAcceptRichText(false);
    textView->setAccessibleName(QStringLiteral("医嘱"));
    textView->setFont(AppStyle::systemFont(17));
    textView->setFrameShape(QFrame::NoFrame);
    textView->setGeometry(kInset, kInset, w - 2 * kInset, 150);
    // The text area ends at 10 + 150 = 160, leaving a gap of 20 above the button. The button's
    // lower edge has to stay within kHeight, since the footer gets that fixed height.
    nextBtn = textButton(this, QStringLiteral("下一步"), ConsultationStyle::kNext,
        QRect(kInset, 180, w - 2 * kInset, Global::kActionButtonHeight));
}

QRVDoctorInstructionsVc::QRVDoctorInstructionsVc() = default;

QRVDoctorInstructionsVc::~QRVDoctorInstructionsVc()
{
    // The keyboard observers capture `this` and must not outlive the screen.
    Services::notifications().removeObserver(this);
}

void QRVDoctorInstructionsVc::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The phone insets a scroll view under the bar by the bar's height; here the view starts below it.
    setExtendsUnderTopBar(false);
    backBtn();
    hideKeyboardByTapGesture();
    hideTabbar();
    platform::NotificationCenter& center = Services::notifications();
    center.addObserver(UIViewControllerDismissKeyboard::UIKeyboardWillShowNotification, this,
        [this](const auto&) { keyboardWillShow(); });
    center.addObserver(UIViewControllerDismissKeyboard::UIKeyboardWillHideNotification, this,
        [this](const auto&) { keyboardWillHide(); });
    setCustomLabP(QStringLiteral("添加医嘱"));
    // The order is free: reloadData does nothing until the scroll view exists, and
    // initCollectionView calls it again at its end.
    requestAdvice();
    initCollectionView();
}

void QRVDoctorInstructionsVc::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (platform::NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void QRVDoctorInstructionsVc::leftAc()
{
    // Going back skips the screens in between and returns to the bottom of the stack.
    if (platform::NavigationController* nav = navigationController())
        nav->popToRootViewController(true);
}

void QRVDoctorInstructionsVc::initCollectionView()
{
    // This wrapper is what moveView shifts, so the scroll view keeps its own geometry and scroll
    // position.
    m_content = new QWidget(this);
    const int visibleHeight = AppStyle::kScreenHeight - 64;
    m_content->setGeometry(0, 0, AppStyle::kScreenWidth, visibleHeight);
    m_collectionView = new QScrollArea(m_content);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    m_collectionView->setFrameShape(QFrame::NoFrame);
    m_collectionView->setGeometry(0, 0, AppStyle::kScreenWidth, visibleHeight);
    m_collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* items = new QWidget;
    fillBackground(items, Palette::kBackground);
    m_collectionView->setWidget(items);
    fillBackground(m_collectionView->viewport(), Palette::kBackground);
    // The footer is a child of the scrolled widget and not one of m_cells, so it scrolls with the
    // phrases, and a reload keeps the text already written.
    m_footer = new InstructionsFooterView(items);
    m_textView = m_footer->textView;
    connect(m_textView, &QTextEdit::textChanged, this, &QRVDoctorInstructionsVc::textViewDidChange);
    connect(m_footer->nextBtn, &QAbstractButton::clicked, this, &QRVDoctorInstructionsVc::nextBtnClick);
    reloadData();
}

void QRVDoctorInstructionsVc::requestAdvice()
{
    post(kGetAdviceList, quordoctorApi::getZoomServerApi(endpoint::quordoc::advice::list), nullptr,
        valueKeys(AccountTool::token(), "access_token"));
}

void QRVDoctorInstructionsVc::onRequestFinished(const QString& tag, const BaseInfoPtr&, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>& result, const std::optional<RecordList>&)
{
    // A failed request leaves the earlier phrases in place. On success, entries that are not
    // strings are skipped, and a missing "data" array gives an empty list.
    if (tag == QLatin1String(kGetAdviceList) && status == 200 && result) {
        m_dataSource.clear();
        for (const QJsonValue& v : result->value(QStringLiteral("data")).toArray())
            if (v.isString())
                m_dataSource << v.toString();
    }
    reloadData();
}

const QList<bool>& QRVDoctorInstructionsVc::btnStatusArray()
{
    // A change in the number of phrases resets the flags to unlit; with equal sizes they stay as
    // they are. Callers use this to make indexing by phrase valid.
    if (m_btnStatusArray.size() != m_dataSource.size())
        m_btnStatusArray = QList<bool>(m_dataSource.size(), false);
    return m_btnStatusArray;
}

void QRVDoctorInstructionsVc::reloadData()
{
    if (!m_collectionView)
        return;
    // Called for its side effect: the flags must match the phrases before reloadItem reads them.
    btnStatusArray();
    // The cells are destroyed at once, so this method must not run from inside a cell's own click.
    qDeleteAll(m_cells);
    m_cells.clear();
    // The font has to match the one InstructionsCell gives its button, or the measured widths
    // would not fit the titles.
    const QFontMetrics fm(AppStyle::systemFont(17));
    QList<QSize> sizes;
    const int w = AppStyle::kScreenWidth;
    // Each button is its text plus 10, capped at the row's inner width. On a screen 375 wide, a
    // phrase measuring 100 gives 110, and one measuring 400 is held to 355.
    for (const QString& phrase : std::as_const(m_dataSource))
        sizes << QSize(std::min(fm.horizontalAdvance(phrase) + 10, w - 2 * kInset), kCellHeight);
    const auto layout = platform::LeftAlignedFlowLayout::layout(sizes, w, QMargins(kInset, kInset, kInset, kInset));
    QWidget* items = m_collectionView->widget();
    for (int i = 0; i < m_dataSource.size(); ++i) {
        auto* cell = new InstructionsCell(items);
        cell->setGeometry(layout.frames[i]);
        cell->btn->setGeometry(cell->rect());
        cell->btn->setTitle(m_dataSource[i]);
        // Capturing the index works because the cells are rebuilt together with the phrase list.
        cell->btnClickBlock = [this, i] { didTapPhrase(i); };
        // A child created after its parent is on screen stays hidden until shown.
        cell->show();
        m_cells << cell;
    }
    // New buttons start unselected, so the lit state is restored from the flags for the whole
    // list.
    reloadItem(-1);
    m_footer->setGeometry(0, layout.contentHeight, w, InstructionsFooterView::kHeight);
    // The scroll range follows this widget's size. With phrases 120 high the footer starts at 120
    // and the total is 120 + 300 = 420.
    items->resize(w, layout.contentHeight + InstructionsFooterView::kHeight);
}

void QRVDoctorInstructionsVc::reloadItem(int index)
{
    // A negative index refreshes the whole list, otherwise just the one cell. value(i) gives false
    // for an index out of range.
    for (int i = 0; i < m_cells.size(); ++i)
        if (index < 0 || i == index)
            m_cells[i]->btn->setSelected(m_btnStatusArray.value(i));
}

void QRVDoctorInstructionsVc::didTapPhrase(int index)
{
    if (index < 0 || index >= m_dataSource.size())
        return;
    const QString& phrase = m_dataSource[index];
    const QString text = m_textView->toPlainText();
    // The test looks for a substring, so a phrase inside a longer sentence counts as present: with
    // 每天多喝水 in the text, a tap on 多喝水 only shows the notice.
    if (text.contains(phrase)) {
        Services::statusHud().showInfo(QString::fromUtf8(kDuplicateText));
        return;
    }
    btnStatusArray();
    m_btnStatusArray[index] = true;
    // Both arguments go in with one pass, so a "%1" or "%2" typed by the doctor stays literal.
    // Empty text leaves a leading space. Setting the text also emits textChanged, which runs
    // textViewDidChange before the next line.
    m_textView->setPlainText(QStringLiteral("%1 %2").arg(text, phrase));
    reloadItem(index);
}

void QRVDoctorInstructionsVc::textViewDidChange()
{
    btnStatusArray();
    const QString text = m_textView->toPlainText();
    for (int i = 0; i < m_btnStatusArray.size(); ++i) {
        // Lights only go out here; didTapPhrase is what turns them on. Deleting one character of a
        // lit phrase is enough, unless the phrase stands elsewhere in the text too.
        if (m_btnStatusArray[i] && !text.contains(m_dataSource[i])) {
            m_btnStatusArray[i] = false;
            reloadItem(i);
        }
    }
}

void QRVDoctorInstructionsVc::nextBtnClick()
{
    auto* shop = new QRVMedicineShopVc;
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(shop, true);
    else
        delete shop;
}

void QRVDoctorInstructionsVc::keyboardWillShow()
{
    moveView(-kKeyboardLift);
}

void QRVDoctorInstructionsVc::keyboardWillHide()
{
    moveView(0);
}

void QRVDoctorInstructionsVc::moveView(double to)
{
    const double from = m_lift;
    // m_lift records the target at once, so the next move starts from it. Showing the keyboard
    // runs from 0 to -200, passing -100 at t = 0.5, and hiding it runs from -200 back to 0.
    m_lift = to;
    platform::Animation::run(this, kKeyboardMs,
        [this, from, to](double t) { m_content->move(0, int(std::lround(from + (to - from) * t))); });
}
