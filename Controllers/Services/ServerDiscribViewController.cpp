/*
 * Edits a service's description and picture on a scrolling page and saves both in one request. The
 * page is filled from the record when it loads; after that, edits live in the text view, m_imgData
 * and m_images, and the record stays untouched. Saving first uploads a newly picked picture and
 * passes the returned address on, or goes straight on with m_images. The values sent are kept
 * aside and written into the record once the server answers with 200. An approved record blocks
 * both picture changes and saving.
 */
#include "Controllers/Services/ServerDiscribViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Services/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Dialogs/CertificationPhotoChooser.h"
#include "Controllers/Utils/Widgets/RemoteImage.h"
#include "Models/Base/PublishState.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/ui/ActionSheet.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Image.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/OverlayHost.h"
#include "Platform/ui/PlaceholderTextView.h"

#include <QScrollArea>
#include <QScrollBar>

namespace server_discrib_detail {

constexpr int kTopBars = 64;
constexpr int kAddSide = 80;

} // namespace server_discrib_detail

ServerDiscribViewController::ServerDiscribViewController(QWidget* parent)
    : ServiceFieldEditor(parent)
{
}

// Defined here, where CertificationPhotoChooser is a complete type, as the unique_ptr must be able
// to delete it.
ServerDiscribViewController::~ServerDiscribViewController() = default;

// Counts UTF-16 units. If unit 1000 is the first half of a pair, cutting there would leave a
// broken character, so the result is 999 units long.
QString ServerDiscribViewController::cutToLimit(const QString& text)
{
    if (text.size() <= kMaxLength)
        return text;
    qsizetype end = kMaxLength;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

// 990 units give "可输入10字"; a longer text than the limit gives 0, not a negative number.
QString ServerDiscribViewController::counterText(qsizetype length)
{
    return QStringLiteral("可输入%1字").arg(std::max<qsizetype>(0, kMaxLength - length));
}

// A missing record counts as unlocked.
bool ServerDiscribViewController::isLocked() const
{
    const BaseInfoPtr record = docServiceModel();
    return record && field(*record, "publish").toLongLong() == PublishState::Approved;
}

// The record has to be set before the view loads, since initUI() reads it once to fill the picture
// and the text.
void ServerDiscribViewController::viewDidLoad()
{
    ServiceFieldEditor::viewDidLoad();
    setCustomLabP(QString::fromUtf8(kTitle));
    setNaviBarButtonItemImage(
        QString(), 0, 0, 44, 44, QStringLiteral("保存"), [this] { saveClick(); }, QStringLiteral("right"),
        Palette::kWhite);
    backBtn();
    hideKeyboardByTapGesture();
    initUI();
}

void ServerDiscribViewController::initUI()
{
    using namespace server_discrib_detail;
    const int w = platform::MainScreen::main().width();
    const int h = platform::MainScreen::main().height();
    m_scroll = new QScrollArea(view());
    m_scroll->setGeometry(0, kTopBars, w, h - kTopBars);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setFixedSize(w, h + 50);
    fillBackground(content, Palette::kWhite);

    const int side = w - 20;
    m_frame = new QWidget(content);
    m_frame->setGeometry(10, 10, side, side);
    m_frame->setAttribute(Qt::WA_StyledBackground, true);
    m_frame->setObjectName(QStringLiteral("pictureFrame"));
    m_frame->setStyleSheet(ServicesStyle::pictureFrameSheet());
    m_picture = new QLabel(m_frame);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAccessibleName(QStringLiteral("服务图片"));
    auto* tap = new platform::Button(m_frame);
    tap->setGeometry(0, 0, side, side);
    tap->setAccessibleName(QStringLiteral("服务图片"));
    connect(tap, &QAbstractButton::clicked, this, [this] { addImgAction(); });
    m_hint = plainLabel(content, QString(), ServicesStyle::kHint, QRect(10, 10 + side + 10, side, 17));

    const BaseInfoPtr record = docServiceModel();
    // The stored address is remembered so that a save without a new picture sends it back
    // unchanged.
    m_images = record ? field(*record, "images").toString() : QString();
    if (m_images.isEmpty()) {
        showPlaceholderPicture();
    } else {
        m_picture->setGeometry(1, 1, side - 2, side - 2);
        m_picture->setScaledContents(false);
        RemoteImage::setImage(m_picture, m_images, QPixmap());
        m_hint->setText(QString::fromUtf8(kChangeHint));
        m_showsPicture = true;
    }

    // Everything below hangs on the square picture frame. For a 375 wide screen the side is 355,
    // the hint runs from 375 to 392, the text starts at 412 and is 177 high, and the counter sits
    // at 559.
    const int textTop = m_hint->geometry().bottom() + 1 + 20;
    m_textView = new platform::PlaceholderTextView(content);
    m_textView->setGeometry(10, textTop, side, side / 2);
    m_textView->setFont(AppStyle::systemFont(20));
    m_textView->setBorder(ServicesStyle::kLineGrey, 1, 0);
    m_textView->setAccessibleName(QString::fromUtf8(kPlaceholder));
    const QString description = record ? field(*record, "descriptions").toString() : QString();
    // Set before textChanged is connected, so filling the page does not count as an edit;
    // viewWillAppear() applies the limit check later.
    m_textView->setText(cutToLimit(description));
    // Created just for an empty description and deleted at the first editing, so it does not
    // return when the text is cleared again.
    if (description.isEmpty())
        m_placeholder = plainLabel(content, QString::fromUtf8(kPlaceholder), ServicesStyle::kPlaceholder,
            QRect(15, textTop + 5, side - 10, 26));
    m_counter = plainLabel(content, counterText(m_textView->text().size()), ServicesStyle::kCounter,
        QRect(10, textTop + side / 2 - 30, side - 10, 26));
    // Deleting and replacing a selection stay possible at the limit. A paste of 50 into 990 units
    // passes too, as 990 is below 1000, and textViewDidChange() then cuts the 1040 back.
    m_textView->setShouldChangeText([this](int, int length, const QString& replacement) {
        // An insertion into a full text is refused; the cut after a change handles pastes.
        return replacement.isEmpty() || length > 0 || m_textView->text().size() < kMaxLength;
    });
    connect(m_textView, &QTextEdit::textChanged, this, [this] { textViewDidChange(); });
    connect(m_textView, &platform::PlaceholderTextView::didBeginEditing, this, [this] {
        if (m_placeholder)
            m_placeholder->deleteLater();
        slideTo(m_hint->geometry().bottom() + 1 + 20);
    });
    connect(m_textView, &platform::PlaceholderTextView::didEndEditing, this, [this] { slideTo(0); });
    m_scroll->setWidget(content);
}

// Moves from the current position in a straight line: from 0 to 100, the value at t = 0.5 is 50.
// QScrollBar clamps values beyond its range, so the page stops at the end of its content.
void ServerDiscribViewController::slideTo(int offset)
{
    if (!m_scroll)
        return;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int from = bar->value();
    // The animation may outlive the page, so each step checks that the bar still exists.
    QPointer<QScrollBar> target = bar;
    platform::Animation::run(bar, kSlideMs, [target, from, offset](double t) {
        if (target)
            target->setValue(from + int(std::lround((offset - from) * t)));
    });
}

void ServerDiscribViewController::viewWillAppear(bool animated)
{
    ServiceFieldEditor::viewWillAppear(animated);
    enforceLimit();
}

void ServerDiscribViewController::enforceLimit()
{
    if (!m_textView)
        return;
    const QString text = m_textView->text();
    // The notice appears at exactly 1000 units as well, though nothing is cut then; opening a page
    // whose text is already full also shows it.
    if (text.size() >= kMaxLength) {
        const QString cut = cutToLimit(text);
        if (cut != text) {
            // Without the blocker setText() would emit textChanged and enter this method again.
            const QSignalBlocker quiet(m_textView);
            m_textView->setText(cut);
            // Replacing the text loses the typing position, so the cursor goes to the end.
            m_textView->moveCursor(QTextCursor::End);
        }
        showMbHudWithInfo(kTooLongText);
    }
    if (m_counter)
        m_counter->setText(counterText(m_textView->text().size()));
}

void ServerDiscribViewController::textViewDidChange()
{
    enforceLimit();
}

// Leaves m_imgData and m_images alone; delImg() clears those itself.
void ServerDiscribViewController::showPlaceholderPicture()
{
    using namespace server_discrib_detail;
    const int side = m_frame->width();
    m_picture->setScaledContents(true);
    m_picture->setPixmap(platform::imageNamed(QStringLiteral("addPicture")));
    m_picture->setGeometry((side - kAddSide) / 2, (side - kAddSide) / 2, kAddSide, kAddSide);
    m_hint->setText(QString::fromUtf8(kAddHint));
    m_showsPicture = false;
}

void ServerDiscribViewController::addImgAction()
{
    if (isLocked()) {
        showMbHudWithInfo(kLockedPictureText);
        return;
    }
    // Created on first use and kept for later picks.
    if (!m_chooser)
        m_chooser = std::make_unique<CertificationPhotoChooser>(this);
    // The picker and the sheet answer later, when the page may be gone, so both callbacks hold a
    // guarded pointer.
    QPointer<ServerDiscribViewController> self(this);
    const auto picked = [self](const QImage& image) {
        if (self)
            self->pickedImage(image);
    };
    if (!m_showsPicture) {
        m_chooser->choose(picked);
        return;
    }
    // The order fixes the indexes tested below: 0 changes the picture, 1 deletes it, and any other
    // index does nothing.
    const QStringList choices { QString::fromUtf8(kChangePicture), QString::fromUtf8(kDeletePicture) };
    auto* sheet = new platform::ActionSheet(QStringLiteral("取消"), choices, [self, picked](int index) {
        if (!self)
            return;
        if (index == 0)
            self->m_chooser->choose(picked);
        else if (index == 1)
            self->delImg();
    });
    sheet->showInView(this);
}

void ServerDiscribViewController::pickedImage(const QImage& image)
{
    if (image.isNull() || !m_picture)
        return;
    // The image is kept in full size for the upload; just the pixmap on screen is scaled.
    m_imgData = image;
    const int inner = m_frame->width() - 2;
    QPixmap pixmap = QPixmap::fromImage(image);
    // Larger pictures shrink to fit inside the 1 pixel border and smaller ones keep their size,
    // centred by the label's alignment.
    if (pixmap.width() > inner || pixmap.height() > inner)
        pixmap = pixmap.scaled(inner, inner, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture->setScaledContents(false);
    m_picture->setPixmap(pixmap);
    m_picture->setGeometry(1, 1, inner, inner);
    m_hint->setText(QString::fromUtf8(kChangeHint));
    m_showsPicture = true;
}

// Clears both sources of a picture, so the next save sends an empty address. Nothing reaches the
// server before that.
void ServerDiscribViewController::delImg()
{
    m_imgData = QImage();
    m_images = QString();
    showPlaceholderPicture();
}

void ServerDiscribViewController::saveClick()
{
    hideKeyBoard();
    if (isLocked()) {
        showMbHudWithInfo(kLockedSaveText);
        return;
    }
    // No new pick: the stored address is sent again, or an empty one after a deletion.
    if (m_imgData.isNull()) {
        sendDescription(m_images);
        return;
    }
    QPointer<ServerDiscribViewController> self(this);
    QRVUpLoadImageTool::shared().postImageWithImage(
        m_imgData, platform::OverlayHost::window(),
        [self](const QString& href) {
            if (self)
                self->sendDescription(href);
        },
        [self](const std::optional<platform::NetError>&, const std::optional<QString>&) {
            // The picked picture stays, so the next "保存" uploads it again.
            if (self)
                self->showMbHudWithInfo(kSlowText);
        });
}

void ServerDiscribViewController::sendDescription(const QString& images)
{
    // Remembers what this request carries, since the user may go on typing before the answer
    // arrives.
    m_sentDescriptions = m_textView ? m_textView->text() : QString();
    m_sentImages = images;
    const QString descriptions = m_sentDescriptions;
    sendSave(
        QString::fromLatin1(kSaveTag), ServiceEditRequest::Sender::Description, [descriptions, images](BaseInfo& copy) {
            setField(copy, "descriptions", descriptions);
            setField(copy, "images", images);
        });
}

void ServerDiscribViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag != QLatin1String(kSaveTag))
        return;
    // The record takes the sent values before finishSave() posts its notification, so observers
    // reading it see the new text. The field list stays empty because nothing has to come from the
    // answer.
    if (status == 200)
        if (const BaseInfoPtr record = docServiceModel()) {
            setField(*record, "descriptions", m_sentDescriptions);
            setField(*record, "images", m_sentImages);
        }
    finishSave(response, status, {});
}
