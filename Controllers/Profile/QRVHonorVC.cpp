/*
 * Lets a doctor choose one of three honour rows and attach a proof picture to either of the last
 * two. The page opens with two requests, for the doctor's record and for the documents on file;
 * their answers set the chosen row and the stored addresses, and a table reload redraws the proof
 * footer from them. A picked picture is uploaded, its address is registered as a document, and
 * both are kept per honour. The choice itself stays local until leftAc posts it with the kept
 * address and closes the page.
 */
#include "Controllers/Profile/QRVHonorVC.h"

#include "Controllers/Profile/CertificationPictureArea.h"
#include "Controllers/Profile/CertificationRequests.h"
#include "Controllers/Profile/KDWOnLineCell.h"
#include "Controllers/Profile/TheSampleVC.h"
#include "Controllers/Utils/Builder.h"
#include "Controllers/Utils/Dialogs/CertificationPhotoChooser.h"
#include "Models/Account/IdentityImageType.h"
#include "Network/Endpoints.h"
#include "Network/QRVUpLoadImageTool.h"
#include "Platform/Services.h"
#include "Platform/StatusHud.h"
#include "Platform/ui/MainScreen.h"
#include "Platform/ui/NavigationController.h"

using platform::Services;

namespace {

constexpr auto kTagHonorDoctor = "doctor";
constexpr auto kTagHonorDocIdentity = "docIdentity";
// The declaration on leaving: its answer is not read.
constexpr auto kTagDeclare = "";

// These rows double as indexes into constTitles and as the honour passed to upload and proofType,
// so the titles cannot be reordered without changing them too.
constexpr int kExcellentRow = 1;
constexpr int kStateCouncilRow = 2;

} // namespace

QRVHonorVC::QRVHonorVC(QWidget* parent)
    : BaseViewController(parent)
    , m_chooser(new CertificationPhotoChooser(this))
{
}

const QStringList& QRVHonorVC::constTitles() const
{
    // Built on the first call and then shared, so the returned reference stays valid after the
    // call.
    static const QStringList titles { QStringLiteral("否"), QStringLiteral("省（市）优秀专家"),
        QStringLiteral("国务院特殊津贴专家") };
    return titles;
}

// Tests row 1 alone, so any other value maps to the State Council type; callers rule out row 0
// first, as upload, leftAc and the footer do.
qint64 QRVHonorVC::proofType(int honour)
{
    return honour == kExcellentRow ? IdentityImageType::ExcellentExpert : IdentityImageType::StateCouncilExpert;
}

void QRVHonorVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setSubViewExternNone();
    setTitle(QStringLiteral("特殊荣誉专家"));
    backBtn();
    // The table has to exist before the requests go out, because the handling of their answers
    // calls reloadData on it.
    m_tableView = KDWOnLineCell::choiceTable(this, this);
    m_tableView->setRowHeight(kRowHeight);

    postWithDic(kTagHonorDoctor, endpoint::doctor::info, RecordClass::of<DoctorInfoModel>(),
        valueKeys(AccountTool::token(), "access_token"));
    // Does not wait for the doctor request above: the id comes from the record the opener passed
    // in, and is nullopt when there is none.
    postWithNoHud(kTagHonorDocIdentity, endpoint::user::qualification, RecordClass::of<GetIdentityImageModel>(),
        valueKeys(AccountTool::token(), "access_token",
            m_docInfoModel ? std::optional<qint64>(m_docInfoModel->id) : std::nullopt, "doctor_id"));
}

int QRVHonorVC::numberOfRowsInSection(platform::TableView*, int)
{
    return int(constTitles().size());
}

platform::TableViewCell* QRVHonorVC::cellForRowAtIndexPath(
    platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    return KDWOnLineCell::choiceRow(
        tableView, indexPath, constTitles().value(indexPath.row), indexPath.row == m_selectedIndex);
}

int QRVHonorVC::heightForHeaderInSection(platform::TableView*, int)
{
    return 0;
}

int QRVHonorVC::heightForFooterInSection(platform::TableView*, int)
{
    // Reserved also while "否" shows no proof area.
    return platform::MainScreen::main().width() + 70;
}

// Builds a new footer on every call with a proof honour chosen, so after a reload the picture is
// picked afresh from the fields. On a screen 375 wide the footer is 375 square and the area inside
// it is 355 wide, 10 from the left and top.
QWidget* QRVHonorVC::viewForFooterInSection(platform::TableView*, int)
{
    if (m_selectedIndex != kExcellentRow && m_selectedIndex != kStateCouncilRow)
        return nullptr;
    const int W = platform::MainScreen::main().width();
    auto* footer = new QWidget;
    footer->resize(W, W);
    auto* area = new CertificationPictureArea(QStringLiteral("请提交相关荣誉证书或证明文件"), W - 20, footer);
    area->move(10, 10);
    const bool excellent = m_selectedIndex == kExcellentRow;
    const QImage& uploaded = excellent ? m_selectedImageOne : m_selectedImageTwo;
    const QString& stored = excellent ? m_imageUrlOne : m_imageUrlTwo;
    // A picture uploaded during this visit wins over the stored address and is drawn from memory,
    // without loading it again.
    if (!uploaded.isNull()) {
        area->showPicture(uploaded);
    } else if (!stored.isEmpty()) {
        area->setAddMarkHidden(true);
        area->loadPicture(stored);
    }
    connect(area, &CertificationPictureArea::imageTapped, this, &QRVHonorVC::imageTapped);
    // Captured by value, so the sample page matches the honour this area was built for.
    const qint64 example = proofType(m_selectedIndex);
    connect(area, &CertificationPictureArea::exampleTapped, this, [this, example] {
        auto* sample = new TheSampleVC;
        sample->setFlag(example);
        navigationController()->pushViewController(sample, true);
    });
    m_proofArea = area;
    return footer;
}

void QRVHonorVC::didSelectRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath)
{
    // The reload moves the mark and rebuilds the footer for the new honour; nothing is sent to the
    // service yet.
    m_selectedIndex = indexPath.row;
    tableView->reloadData();
}

void QRVHonorVC::imageTapped()
{
    const platform::Retained<QRVHonorVC> self(this);
    // The proof belongs to the honour chosen when its picture is picked, whatever is chosen while it
    // uploads.
    m_chooser->choose([self](const QImage& picture) {
        if (self)
            self->upload(picture, self->m_selectedIndex);
    });
}

void QRVHonorVC::upload(const QImage& picture, int honour)
{
    // The row can be 0 by the time a picture is picked; without this check proofType would
    // register the picture as a State Council proof.
    if (honour != kExcellentRow && honour != kStateCouncilRow)
        return;
    const platform::Retained<QRVHonorVC> self(this);
    QRVUpLoadImageTool::shared().postImageWithImage(
        picture, this,
        [self, picture, honour](const QString& address) {
            if (!self)
                return;
            self->postWithDicAndNoHud(CertificationRequests::kTagVerfity, endpoint::user::applyVerfity, nullptr,
                CertificationRequests::applyParams(self->m_docInfoModel, address, proofType(honour)));
            // Filed under the honour passed in, not the current row: a proof for honour 1 fills
            // the first pair even if row 2 is chosen meanwhile. The reload after a successful
            // registration draws the picture, and leftAc sends the address.
            if (honour == kExcellentRow) {
                self->m_selectedImageOne = picture;
                self->m_imageUrlOne = address;
            } else {
                self->m_selectedImageTwo = picture;
                self->m_imageUrlTwo = address;
            }
        },
        [](const auto&, const auto&) {});
}

void QRVHonorVC::leftAc()
{
    // Row 0 has no proof type and posts nothing; the page just closes.
    if (m_selectedIndex == kExcellentRow || m_selectedIndex == kStateCouncilRow) {
        const QString& stored = m_selectedIndex == kExcellentRow ? m_imageUrlOne : m_imageUrlTwo;
        // An honour without a proof is declared with an empty address, as the service expects.
        postWithDicAndNoHud(kTagDeclare, endpoint::user::applyVerfity, nullptr,
            CertificationRequests::applyParams(m_docInfoModel, stored, proofType(m_selectedIndex)));
    }
    navigationController()->popViewController(true);
}

void QRVHonorVC::onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
    const std::optional<QString>&, const std::optional<QJsonObject>&, const std::optional<RecordList>& dataList)
{
    if (tag == QLatin1String(kTagHonorDoctor)) {
        if (status != 200)
            return;
        if (auto doctor = record_cast<DoctorInfoModel>(response)) {
            m_docInfoModel = doctor;
            // sx_level is compared with the same codes that proofType sends, so a declared honour
            // comes back as its row; any other level selects row 0.
            m_selectedIndex = doctor->sx_level == IdentityImageType::ExcellentExpert ? kExcellentRow
                : doctor->sx_level == IdentityImageType::StateCouncilExpert          ? kStateCouncilRow
                                                                                     : 0;
        }
        m_tableView->reloadData();
        return;
    }
    if (tag == QLatin1String(kTagHonorDocIdentity)) {
        // A refused or failed list keeps the opener's addresses: cleared, the declaration on leaving
        // would send an empty address and delete the proof on file.
        if (status != 200) {
            m_tableView->reloadData();
            return;
        }
        m_identityImageList.clear();
        if (dataList)
            for (const BaseInfoPtr& item : *dataList)
                if (auto document = record_cast<GetIdentityImageModel>(item))
                    m_identityImageList.push_back(*document);
        // A type with no document on file gives an empty address, and the footer then loads no
        // stored picture.
        const auto fileUrlOf = [this](qint64 type) {
            const auto document = GetIdentityImageModel::firstOfType(m_identityImageList, type);
            return document ? document->file_url : QString();
        };
        m_imageUrlOne = fileUrlOf(IdentityImageType::ExcellentExpert);
        m_imageUrlTwo = fileUrlOf(IdentityImageType::StateCouncilExpert);
        m_tableView->reloadData();
        return;
    }
    if (tag == QLatin1String(CertificationRequests::kTagVerfity)) {
        if (status == 200) {
            // The redraw shows the picture that upload() kept for the honour.
            m_tableView->reloadData();
            Services::statusHud().showInfo(QString::fromUtf8(kUploadedText));
        } else {
            Services::statusHud().showInfo(QString::fromUtf8(kUploadFailedText));
        }
    }
}
