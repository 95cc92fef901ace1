/*
 * Runs a text editor with a picture strip and sends both in up to three steps: a change of the
 * order, the picture uploads, then the message. submit starts the chain, and each step is started
 * by the answer to the one before, through onRequestFinished or uploadFinished. m_busy blocks a
 * second start, m_orderStepDone lets a retry skip the first step, and m_attempt with m_uploading
 * filters out upload answers that no longer count. The kind and the order have to be set from
 * outside; the kind is needed before the view loads, because the texts are chosen there.
 */
#include "Controllers/Orders/Detail/QRVMessageViewController.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/Detail/MessageScreenTexts.h"
#include "Controllers/Orders/Detail/MessageSent.h"
#include "Controllers/Orders/Detail/OrderMessagePaths.h"
#include "Controllers/Orders/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Widgets/LayerBorder.h"
#include "Models/Base/JsonNumber.h"
#include "Models/Orders/MessageAdviceModel.h"
#include "Network/BaseRequest.h"
#include "Network/Endpoints.h"
#include "Network/quordoctorApi.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"
#include "Platform/Time.h"
#include "Platform/net/MultipartUploader.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"
#include "Session/AccountTool.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QThreadPool>

using platform::Services;
using namespace OrderMessagePaths;

namespace {

// The picture as the service takes it: JPEG at half quality.
QByteArray jpegOf(const QImage& picture)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 50);
    return jpeg;
}

// The text's first `units` UTF-16 units, one fewer where the cut would split a pair.
QString cutWhole(const QString& text, int units)
{
    // With units at 1000 and the first half of a pair at index 999, the cut moves to 999 and the
    // whole character goes. If the text is no longer than units nothing is cut, so the check is
    // skipped.
    if (units > 0 && units < text.size() && text.at(units - 1).isHighSurrogate())
        --units;
    return text.left(units);
}

} // namespace

// The uploader shares the network manager of the other requests and is a child of this screen, so
// it is destroyed with it.
QRVMessageViewController::QRVMessageViewController(QWidget* parent)
    : BaseViewController(parent)
    , m_uploader(new platform::MultipartUploader(BaseRequest::shared().networkAccessManager(), this))
{
}

QRVMessageViewController::~QRVMessageViewController() = default;

void QRVMessageViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    backBtn();
    hideKeyboardByTapGesture();
    const int w = DetailRowParts::screenWidth();
    m_uploadImageView = UpLoadImageView::uploadImageViewWithPoint(QPoint(0, 74), this);
    m_uploadImageView->setDelegate(this);

    m_textView = new QPlainTextEdit(this);
    m_textView->setAccessibleName(QStringLiteral("内容"));
    m_textView->setFont(AppStyle::systemFont(17));
    m_textView->setFrameShape(QFrame::NoFrame);
    const int textTop = m_uploadImageView->geometry().bottom() + 1 + 10;
    m_textView->setGeometry(0, textTop, w, int(w * 0.5) + 100);
    LayerBorder::apply(m_textView, 1, DetailRowParts::kLineColor, 0);
    // The filter sits on the editor and on its viewport, since eventFilter accepts events from
    // either of them.
    m_textView->installEventFilter(this);
    m_textView->viewport()->installEventFilter(this);
    connect(m_textView, &QPlainTextEdit::textChanged, this, &QRVMessageViewController::textViewDidChange);

    m_placeHolder = plainLabel(m_textView->viewport(), {}, OrdersStyle::kPlaceholder);
    // The label lies over the viewport, so without this a tap on the hint would not reach the
    // editor.
    m_placeHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textLab = plainLabel(this, QStringLiteral("可输入%1字").arg(kMaxLength), OrdersStyle::kLengthHint,
        QRect(w - 130, m_textView->geometry().bottom() + 1 + 10, 120, 20));
    setNaviBarButtonItemImage(
        {}, 0, 0, 40, 30, QStringLiteral("提交"), [this] { submit(); }, QStringLiteral("right"), Palette::kWhite);

    static constexpr MessageScreenTextsRow kTexts[] = { { Message, { "留言", "留言" } }, { Advice, { "医嘱", "医嘱" } },
        { Cancel, MessageScreenTexts::cancel() }, { RefuseRefund, MessageScreenTexts::refuseRefund() } };
    // The row is picked by m_type at this moment; a later setType changes what submit does but not
    // the title or the placeholder.
    const MessageScreenTexts texts = messageScreenTextsOf(kTexts, m_type);
    const QString title = texts.titleText();
    const QString placeholder = texts.placeholderText();
    if (!title.isEmpty())
        setCustomLabP(title);
    m_placeHolder->setText(placeholder);
    m_placeHolder->setGeometry(
        10, 10 - 4, w - 23, std::min(200, wrappedTextHeight(m_placeHolder->font(), placeholder, w - 23, 200)));
}

bool QRVMessageViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Typing or deleting at the limit says so before the change, as the phone's text view does.
    if (m_textView && (watched == m_textView || watched == m_textView->viewport())
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)) {
        // The length is read before the key takes effect, so a deletion at 1000 also shows the
        // notice; textViewDidChange then corrects the counter. The event is passed on below and
        // not swallowed.
        if (m_textView->toPlainText().size() >= kMaxLength) {
            m_textLab->setText(QStringLiteral("可输入0字"));
            showMbHudWithInfo(kMoreText);
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

void QRVMessageViewController::textViewDidChange()
{
    // setPlainText below emits textChanged at once and would enter this method again, so the flag
    // makes that inner call return.
    if (m_trimming)
        return;
    QString text = m_textView->toPlainText();
    // Lengths are UTF-16 units, so an emoji stored as a pair counts as two. Exactly 1000 units
    // show the notice but are kept whole; the text is cut from 1001 on.
    if (text.size() >= kMaxLength) {
        if (text.size() > kMaxLength) {
            text = cutWhole(text, kMaxLength);
            m_trimming = true;
            m_textView->setPlainText(text);
            m_textView->moveCursor(QTextCursor::End);
            m_trimming = false;
        }
        m_textLab->setText(QStringLiteral("可输入0字"));
        showMbHudWithInfo(kMoreText);
    }
    // Computed from the text after trimming: if cutWhole gave up half a pair, 999 units remain and
    // the counter shows 1.
    m_textLab->setText(QStringLiteral("可输入%1字").arg(kMaxLength - int(text.size())));
    m_placeHolder->setVisible(text.isEmpty());
}

void QRVMessageViewController::upLoadImageViewDidClickAddImageBtn(UpLoadImageView*)
{
    auto* sheet = new SSActionSheet(QRect(QPoint(0, 0), platform::MainScreen::main().bounds()));
    sheet->initWithAddImage();
    sheet->setDelegate(this);
    sheet->show();
}

void QRVMessageViewController::upLoadImageViewDidClickBtn(UpLoadImageView*, int index)
{
    auto* sheet = new SSActionSheet(QRect(QPoint(0, 0), platform::MainScreen::main().bounds()));
    sheet->initWithDeleteImage();
    // The sheet's callback brings back just the sheet and a title, so the picture's index travels
    // in the tag until clickedButtonTitle reads it.
    sheet->setTag(index);
    sheet->setDelegate(this);
    sheet->show();
}

void QRVMessageViewController::clickedButtonTitle(SSActionSheet* actionSheet, const QString& title)
{
    // Buttons are told apart by their visible titles, so these strings must match the ones the
    // sheet shows. Any other title ends the method without effect.
    if (title == QStringLiteral("删除图片")) {
        removePicture(actionSheet->tag());
        return;
    }
    const bool camera = title == QStringLiteral("拍照");
    if (!camera && title != QStringLiteral("从相册选择图片"))
        return;
    const auto source = camera ? platform::ImagePickerController::SourceType::Camera
                               : platform::ImagePickerController::SourceType::PhotoLibrary;
    // Only the camera can be missing; the album is always there to open.
    if (camera && !platform::ImagePickerController::isSourceTypeAvailable(source)) {
        showMbHudWithInfo(kNoCameraText);
        return;
    }
    auto* picker = new platform::ImagePickerController;
    picker->setSourceType(source);
    picker->setAllowsEditing(true);
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void QRVMessageViewController::didFinishPickingImage(platform::ImagePickerController* picker, const QImage& editedImage)
{
    picker->dismissViewController(true);
    // The picker is closed in either case; a null image adds nothing.
    if (!editedImage.isNull())
        addPicture(editedImage);
}

void QRVMessageViewController::imagePickerControllerDidCancel(platform::ImagePickerController* picker)
{
    picker->dismissViewController(true);
}

void QRVMessageViewController::addPicture(const QImage& picture)
{
    // The limit is kept here, whichever way a picture arrives; one beyond it is dropped without a
    // notice.
    if (m_imageArrayM.size() >= UpLoadImageView::kMaxPictures)
        return;
    m_imageArrayM.push_back(picture);
    // The strip gets the whole list after each change, so a tile's index stays the picture's index
    // in m_imageArrayM, which removePicture relies on.
    m_uploadImageView->setImageArray(m_imageArrayM);
}

void QRVMessageViewController::removePicture(int index)
{
    if (index < 0 || index >= m_imageArrayM.size())
        return;
    m_imageArrayM.removeAt(index);
    m_uploadImageView->setImageArray(m_imageArrayM);
}

void QRVMessageViewController::submit()
{
    // One attempt at a time: a second tap while it runs would send the order change or the message twice.
    if (m_busy)
        return;
    // Ends editing before the text is read and checked.
    endEditing();
    if (m_textView->toPlainText().isEmpty()) {
        showMbHudWithInfo(kEmptyText);
        return;
    }
    // A plain message has no order step, and a retry after a successful one must go straight to
    // the pictures and the text.
    if (m_orderStepDone || m_type == Message) {
        continueAfterOrderStep();
        return;
    }
    if (m_type == Advice) {
        // The question can still be open when the screen is gone, so the callback holds a guarded
        // pointer. m_busy is not set while the question waits, hence the second check of it before
        // sending.
        QPointer<QRVMessageViewController> self(this);
        platform::AlertView::show(QStringLiteral("提示"), QStringLiteral("确认已服务该订单吗？"),
            QStringLiteral("取消"), { QStringLiteral("确定") }, [self](int index) {
                if (self && index == 1 && !self->m_busy)
                    self->sendOrderStep();
            });
        return;
    }
    if (m_type == Cancel || m_type == RefuseRefund)
        sendOrderStep();
}

void QRVMessageViewController::sendOrderStep()
{
    const RequestParams params = valueKeys(AccountTool::token(), "access_token", m_orderModel.id, "order_id");
    // The tag names the request when its answer arrives. onRequestFinished compares against these
    // same three values, so a new kind needs its tag added there too.
    QString tag;
    QString path;
    switch (m_type) {
    case Advice:
        tag = endpoint::order::doctor::confirmService;
        path = endpoint::order::doctor::confirmService;
        break;
    case Cancel:
        tag = QString::fromLatin1(kConfirmCancel);
        path = endpoint::order::cancel;
        break;
    case RefuseRefund:
        tag = QString::fromLatin1(kRefuseReimburse);
        path = endpoint::order::rejectBackPay;
        break;
    default:
        // Leaves before m_busy is set; otherwise an unknown kind would lock the screen with no
        // answer to unlock it.
        return;
    }
    m_busy = true;
    postWithNoHud(tag, path, nullptr, params);
}

// Reached with m_busy false, even right after an order step. Both branches set it again before
// they return, so no tap can slip in between.
void QRVMessageViewController::continueAfterOrderStep()
{
    if (m_imageArrayM.isEmpty())
        submitMessage();
    else
        uploadImages();
}

void QRVMessageViewController::showProgress()
{
    // The progress view belongs to the window and not to this screen. The guarded pointer becomes
    // null if the window destroys it, and a new one is then made.
    if (!m_uploadImageHUD) {
        m_uploadImageHUD = new platform::ProgressHud(window());
        m_uploadImageHUD->addTo(window());
    }
    m_uploadImageHUD->show(true);
}

void QRVMessageViewController::hideProgress()
{
    if (m_uploadImageHUD)
        m_uploadImageHUD->hide(true);
}

void QRVMessageViewController::uploadImages()
{
    // Each attempt has its own id: a late answer of an earlier attempt must not fill this one.
    const int attempt = ++m_attempt;
    m_busy = true;
    m_uploading = true;
    // One empty slot for each picture; a filled slot means that upload is finished.
    m_uploadImageUrlM = QList<std::optional<QString>>(m_imageArrayM.size());
    showProgress();
    platform::MultipartUploader::FormFields fields;
    // Without a token the field is left out.
    if (const std::optional<QVariant> token = AccountTool::token())
        fields.push_back({ QStringLiteral("access_token"), token->toString() });
    const QUrl url(quordoctorApi::getServerApi(endpoint::image::upload));
    QPointer<platform::MultipartUploader> uploader(m_uploader);
    for (int i = 0; i < m_imageArrayM.size(); ++i) {
        // The job takes its own copy of the picture, so it does not touch m_imageArrayM from a
        // pool thread.
        const QImage picture = m_imageArrayM[i];
        // Encoding a photo takes long; the pictures are encoded side by side, off the GUI thread.
        QThreadPool::globalInstance()->start([this, uploader, picture, fields, url, attempt, i] {
            const QByteArray jpeg = jpegOf(picture);
            // The queued call brings the work back to the uploader's thread, where the network
            // request and the members are used.
            QMetaObject::invokeMethod(
                uploader.data(),
                [this, uploader, jpeg, fields, url, attempt, i] {
                    // While this picture was being encoded, another may have failed and ended the
                    // attempt, or a new attempt may have begun; its upload is then not started.
                    if (!uploader || attempt != m_attempt || !m_uploading)
                        return;
                    uploader->upload(url, fields,
                        { QStringLiteral("image"), QStringLiteral("image"), QStringLiteral("image/jpeg"), jpeg }, {},
                        [this, attempt, i](
                            int, const std::optional<QJsonObject>& answer, const std::optional<platform::NetError>&) {
                            std::optional<QString> href;
                            // Success needs both status 200 in the answer's body and an address
                            // that is not empty. Anything else leaves href unset, which
                            // uploadFinished takes as a failure.
                            if (answer && JsonNumber::integerOf<int>(answer->value(QStringLiteral("status"))) == 200) {
                                const QString address = answer->value(QStringLiteral("data"))
                                                            .toObject()
                                                            .value(QStringLiteral("image_href"))
                                                            .toString();
                                if (!address.isEmpty())
                                    href = address;
                            }
                            uploadFinished(attempt, i, href);
                        });
                },
                Qt::QueuedConnection);
        });
    }
}

void QRVMessageViewController::uploadFinished(int attempt, int index, const std::optional<QString>& href)
{
    // Once one upload fails, m_uploading is false and the remaining answers stop here, so the user
    // sees a single failure notice.
    if (attempt != m_attempt || !m_uploading || index >= m_uploadImageUrlM.size())
        return;
    // One failed picture ends the whole attempt. The addresses already received are dropped, and
    // the next submit uploads all the pictures again.
    if (!href) {
        m_uploading = false;
        m_busy = false;
        m_uploadImageUrlM.clear();
        hideProgress();
        showMbHudWithInfo(kUploadFailedText);
        return;
    }
    // Stored by index, not by arrival: if the answers come for pictures 2, 0 and 1, the first two
    // calls return at the loop below, and the third sends the addresses in the order 0, 1, 2.
    m_uploadImageUrlM[index] = *href;
    for (const std::optional<QString>& done : m_uploadImageUrlM)
        if (!done)
            return;
    m_uploading = false;
    submitMessage();
}

void QRVMessageViewController::submitMessage()
{
    QStringList hrefs;
    for (const std::optional<QString>& href : m_uploadImageUrlM)
        if (href)
            hrefs.push_back(*href);
    // Already set when uploads came first, but needed for a message without pictures.
    m_busy = true;
    showProgress();
    // The advice field is 1 for Advice alone; a cancel or refusal reason goes out with 0, like a
    // plain message. Without pictures img_hrefs is an empty string.
    const RequestParams params
        = valueKeys(AccountTool::token(), "access_token", m_orderModel.id, "order_id", m_textView->toPlainText(),
            "content", m_type == Advice ? 1 : 0, "advice", hrefs.join(QLatin1Char(',')), "img_hrefs");
    postWithDicAndNoHud(kMessage, messagePath(), RecordClass::of<MessageAdviceModel>(), params);
}

void QRVMessageViewController::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>&)
{
    if (tag == endpoint::order::doctor::confirmService || tag == QLatin1String(kConfirmCancel)
        || tag == QLatin1String(kRefuseReimburse)) {
        m_busy = false;
        if (status == 200) {
            // Set before the next step starts, so that a failed upload or message leaves it true
            // for the retry.
            m_orderStepDone = true;
            continueAfterOrderStep();
        } else {
            hideProgress();
            showMbHudWithInfo(kFailureText);
        }
        return;
    }
    if (tag != QLatin1String(kMessage))
        return;
    hideProgress();
    if (status != 200) {
        m_busy = false;
        // If the user removes all the pictures before trying again, uploadImages does not run, and
        // the old addresses would otherwise be sent with the message.
        m_uploadImageUrlM.clear();
        showMbHudWithInfo(kFailureText);
        return;
    }
    showMbHudWithInfo(QString::fromUtf8(kSuccessText));
    // The screen stays busy: it leaves in a second and must not send the message again meanwhile.
    MessageSent::announceAndLeave(this, response, m_type != Message);
}
