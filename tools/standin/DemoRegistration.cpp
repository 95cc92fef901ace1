/*
 * Takes a doctor from a verified phone number to a filled-in record. Creating the account uses up
 * the SMS code and adds a record and an account at step 0, and later requests move the step
 * forward and fill the record in. An uploaded picture is kept in memory under a new address, and
 * filing a document accepts only such an address, so the upload has to come first. Handlers that
 * change a doctor find the record by the session's doctor id, edit a copy and write it back to
 * m_doctors.
 */
#include "standin/DemoAnswers.h"
#include "standin/DemoPictures.h"
#include "standin/DemoService.h"

#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>

// A doctor's own registration: the account made from a verified number and a password, with an empty
// doctor record, and the registration step the log-in resumes at.
namespace standin {

namespace {

// Starts at 101 and moves past the highest id in use, so ids 101 and 107 give 108 and gaps are not
// filled.
qint64 nextDoctorId(const QJsonArray& doctors)
{
    qint64 next = 101;
    for (const QJsonValue& v : doctors)
        next = std::max(next, v.toObject().value(QStringLiteral("id")).toInteger() + 1);
    return next;
}

// A document on file drawn for the demo: a card of the document's kind, so that the pages show one.
QByteArray drawnDocument(qint64 type)
{
    static const QHash<qint64, QString> titles { { 3, QStringLiteral("医师执业证书 第1页") },
        { 6, QStringLiteral("医师执业证书 第2页") }, { 9, QStringLiteral("居民身份证") },
        { 11, QStringLiteral("工作证") }, { 12, QStringLiteral("政府特殊津贴证书") },
        { 13, QStringLiteral("优秀专家证书") } };
    return drawnCardJpeg({ titles.value(type, QStringLiteral("证明文件")), QColor(250, 248, 240), QColor(150, 40, 40),
        QColor(205, 200, 190) });
}

// The kinds of certification document a doctor files.
bool isDocumentType(qint64 type)
{
    // The same six numbers have a title in drawnDocument; a type added here without one would be
    // drawn with the general title.
    return type == 3 || type == 6 || type == 9 || type == 11 || type == 12 || type == 13;
}

} // namespace

void DemoService::installRegistration(StandInServer& server)
{
    // The fixture doctors' documents are pictures on this service.
    for (const QJsonValue& doctor : std::as_const(m_doctors)) {
        for (const QJsonValue& v : doctor.toObject().value(QStringLiteral("documents")).toArray()) {
            const QJsonObject document = v.toObject();
            // Only a path on this service can be bound here, so an address that does not start
            // with a slash is passed over.
            const QString path = document.value(QStringLiteral("file_url")).toString();
            if (!path.startsWith(QLatin1Char('/')))
                continue;
            // Drawn once at installation and captured by value, so the handler keeps its own bytes
            // after the loop has moved on.
            const QByteArray picture = drawnDocument(document.value(QStringLiteral("type")).toInteger());
            server.on(path, [picture](const RecordedRequest&) { return Answer::raw(picture, "image/jpeg"); });
        }
    }
    // applyVerfity compares filed addresses with this host, and keepPicture builds them from the
    // same base URL. If the two differed, the service's own uploads would be refused.
    m_pictureHost = server.baseUrl();
    route(server, QStringLiteral("/api/user/apply-verfity"), &DemoService::applyVerfity);
    // The upload handlers need the server itself to add a path for the new picture. route does not
    // pass it on, so they are bound directly and check the session themselves.
    server.on(QStringLiteral("/api/image/upload"),
        [this, &server](const RecordedRequest& r) { return imageUpload(server, r); });
    server.on(QStringLiteral("/api/user/update-avatar"),
        [this, &server](const RecordedRequest& r) { return avatarUpload(server, r); });
    // The doctor's registration sends no name; every other account creation stays with the SMS pages.
    server.on(QStringLiteral("/api/user/set-name-pwd"), [this](const RecordedRequest& r) {
        // Type 2 without a name field marks the doctor's registration; the remaining combinations
        // go to setNameAndPassword.
        if (r.field(QStringLiteral("type")) == QLatin1String("2") && !r.has(QStringLiteral("name")))
            return registerDoctorAccount(r);
        return setNameAndPassword(r);
    });
    route(server, QStringLiteral("/api/doctor/steplus"), &DemoService::doctorStepPlus);
    server.on(QStringLiteral("/api/hospital/search"), [](const RecordedRequest& r) { return hospitalSearch(r); });
    server.on(QStringLiteral("/api/project/list"), [](const RecordedRequest&) {
        return ok(fixture(QStringLiteral("registration")).value(QStringLiteral("projects")));
    });
    // The record edit also names the chosen subject, as the service's own does.
    route(server, QStringLiteral("/api/doctor/edit"), &DemoService::doctorEditNamingSubject);
    route(server, QStringLiteral("/api/user/setidcard"), &DemoService::setIdCard);
}

// Hospitals whose name holds the text; the empty text finds none.
Answer DemoService::hospitalSearch(const RecordedRequest& request)
{
    // Any name contains the empty text, so without the test below an empty search would return the
    // whole list. Trimming makes a search of blanks count as empty too.
    const QString name = request.field(QStringLiteral("name")).trimmed();
    QJsonArray found;
    if (!name.isEmpty()) {
        for (const QJsonValue& v : fixture(QStringLiteral("registration")).value(QStringLiteral("hospitals")).toArray())
            if (v.toObject().value(QStringLiteral("name")).toString().contains(name))
                found.push_back(v);
    }
    return ok(found);
}

// Lets doctorEdit check and store the change first, then adds the subject's name to the stored
// record and answers with that record. An edit without a projects field, or one that doctorEdit
// did not accept, returns its answer untouched.
Answer DemoService::doctorEditNamingSubject(const Session& session, const RecordedRequest& request)
{
    // Success is read from the status inside the JSON body, so a body that does not parse counts
    // as not accepted.
    const Answer answer = doctorEdit(session, request);
    if (!request.has(QStringLiteral("projects"))
        || QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("status")).toInt() != 200)
        return answer;
    const QString subject = request.field(QStringLiteral("projects"));
    QString subjectName;
    // Ids are compared as text: "7" finds subject 7, while "07" finds none.
    for (const QJsonValue& v : fixture(QStringLiteral("registration")).value(QStringLiteral("projects")).toArray())
        if (QString::number(v.toObject().value(QStringLiteral("id")).toInteger()) == subject)
            subjectName = v.toObject().value(QStringLiteral("name")).toString();
    const qint64 own = doctorIdOf(session);
    for (qsizetype i = 0; i < m_doctors.size(); ++i) {
        QJsonObject d = m_doctors[i].toObject();
        if (d.value(QStringLiteral("id")).toInteger() != own)
            continue;
        // A subject the list does not hold leaves the doctor without one.
        if (subjectName.isEmpty())
            d.insert(QStringLiteral("projectid"), QString());
        d.insert(QStringLiteral("projectname"), subjectName);
        // The record was changed as a copy and has to go back to its own index.
        m_doctors[i] = d;
        return ok(d);
    }
    // Reached only when no stored doctor has the session's id.
    return answer;
}

Answer DemoService::setIdCard(const Session& session, const RecordedRequest& request)
{
    // Accepts 15 or 18 characters, that is 14 or 17 digits followed by one more digit or the
    // letter X. Only the shape is tested.
    static const QRegularExpression idNumber(QStringLiteral("^(\\d{14}|\\d{17})(\\d|[xX])$"));
    const qint64 own = doctorIdOf(session);
    // The request may leave doctor_id out, but one that names another doctor is refused. An own id
    // of 0 means the account has no doctor.
    const std::optional<qint64> asked = numberField(request, QStringLiteral("doctor_id"));
    if (!own || (asked && *asked != own))
        return refused(403, QStringLiteral("无权修改该医生的资料"));
    const QString number = request.field(QStringLiteral("id_number"));
    if (!idNumber.match(number).hasMatch())
        return refused(400, QStringLiteral("身份证号码格式不正确"));
    for (qsizetype i = 0; i < m_doctors.size(); ++i) {
        QJsonObject d = m_doctors[i].toObject();
        if (d.value(QStringLiteral("id")).toInteger() != own)
            continue;
        d.insert(QStringLiteral("id_number"), number);
        m_doctors[i] = d;
        return ok();
    }
    return refused(400, QStringLiteral("医生不存在"));
}

// Files, replaces or (an empty address) withdraws the doctor's document of a type; an honour's
// declaration also sets the doctor's honour.
Answer DemoService::applyVerfity(const Session& session, const RecordedRequest& request)
{
    const qint64 own = doctorIdOf(session);
    const std::optional<qint64> asked = numberField(request, QStringLiteral("doctor_id"));
    if (!own || (asked && *asked != own))
        return refused(403, QStringLiteral("无权修改该医生的资质"));
    const std::optional<qint64> type = numberField(request, QStringLiteral("type"));
    if (!type || !isDocumentType(*type))
        return refused(400, QStringLiteral("参数错误"));
    const QString address = request.field(QStringLiteral("img_href"));
    // Only pictures this service keeps are filed: anything else would be shown to reviewers as is.
    if (!address.isEmpty() && !address.startsWith(m_pictureHost + QStringLiteral("/uploads/")))
        return refused(400, QStringLiteral("图片地址无效"));
    for (qsizetype i = 0; i < m_doctors.size(); ++i) {
        QJsonObject d = m_doctors[i].toObject();
        if (d.value(QStringLiteral("id")).toInteger() != own)
            continue;
        // Copying all documents but those of the given type makes a new one replace the old, so a
        // type filed here occurs once. With an empty address nothing is added back, which is the
        // withdrawal.
        QJsonArray documents;
        for (const QJsonValue& v : d.value(QStringLiteral("documents")).toArray())
            if (v.toObject().value(QStringLiteral("type")).toInteger() != *type)
                documents.push_back(v);
        if (!address.isEmpty()) {
            // The counter is raised before the addition, so the first document filed gets id 9001.
            documents.push_back(
                QJsonObject { { QStringLiteral("id"), ++m_documentCount + 9000 }, { QStringLiteral("type"), *type },
                    { QStringLiteral("state"), 5 }, { QStringLiteral("file_url"), address },
                    { QStringLiteral("note"), QString() }, { QStringLiteral("verify_time"), QString() } });
        }
        d.insert(QStringLiteral("documents"), documents);
        // The honour is stored as the document type itself, 12 or 13.
        if (*type == 12 || *type == 13)
            d.insert(QStringLiteral("sx_level"), int(*type));
        m_doctors[i] = d;
        return ok();
    }
    return refused(400, QStringLiteral("医生不存在"));
}

// Uses up the number's verified code, as every change an SMS code allows does.
bool DemoService::takeVerifiedSmsCode(const RecordedRequest& request)
{
    dropStaleSmsCodes();
    const qint64 id = request.field(QStringLiteral("id")).toLongLong();
    const QString mobile = request.field(QStringLiteral("mobile"));
    const QString code = request.field(QStringLiteral("code"));
    for (qsizetype i = 0; i < m_smsCodes.size(); ++i) {
        const SmsCode& sms = m_smsCodes[i];
        // The id, the phone number and the code must all belong to one verified entry, and an
        // empty code does not match even if an entry's code were empty.
        if (sms.id == id && sms.mobile == mobile && sms.verified && !code.isEmpty() && sms.code == code) {
            // The reference sms points into the list, so it must not be used after this removal;
            // the method returns at once.
            m_smsCodes.removeAt(i);
            return true;
        }
    }
    return false;
}

// Creates the doctor record and the account that leads to it. No token is handed out here: the app
// gets one from the grant with the same number and password.
Answer DemoService::registerDoctorAccount(const RecordedRequest& request)
{
    static const QRegularExpression passwordRule(QStringLiteral("^[A-Za-z0-9]{6,20}$"));
    const QString mobile = request.field(QStringLiteral("mobile"));
    const QString password = request.field(QStringLiteral("pwd"));
    // The checks without side effects come first, because takeVerifiedSmsCode removes the code. A
    // rejected password or a number already registered therefore leaves the code usable for
    // another try.
    if (!passwordRule.match(password).hasMatch())
        return refused(400, QStringLiteral("密码须为6到20位数字或字母"));
    if (accountWithUsername(mobile))
        return refused(400, QStringLiteral("该手机号已注册"));
    if (!takeVerifiedSmsCode(request))
        return refused(400, QStringLiteral("请先验证手机号码"));
    const qint64 id = nextDoctorId(m_doctors);
    // Starts from the fixture's blank record, so a key not set below keeps its template value.
    QJsonObject record = m_newRecords.value(QStringLiteral("doctor")).toObject();
    record.insert(QStringLiteral("id"), id);
    record.insert(QStringLiteral("mobile"), mobile);
    record.insert(QStringLiteral("easemobusername"), QStringLiteral("doc_%1").arg(id));
    record.insert(QStringLiteral("easemobpassword"), QStringLiteral("hx-demo-%1").arg(id));
    record.insert(QStringLiteral("easemobgroupname"), QStringLiteral("fans_%1").arg(id));
    record.insert(QStringLiteral("link"), QStringLiteral("https://quordoctor.example/d/%1").arg(id));
    record.insert(QStringLiteral("publish"), 0);
    m_doctors.push_back(record);
    // The account points to the record through doctor_id, and a manager_id of 0 stands for no
    // manager role. Step 0 is the value doctorStepPlus moves forward from.
    QJsonObject account { { QStringLiteral("username"), mobile }, { QStringLiteral("password"), password },
        { QStringLiteral("doctor_id"), id }, { QStringLiteral("manager_id"), 0 }, { QStringLiteral("step"), 0 } };
    if (request.has(QStringLiteral("device_id")))
        account.insert(QStringLiteral("device_id"), request.field(QStringLiteral("device_id")));
    m_accounts.push_back(account);
    return ok(record);
}

// Only forward, and only for the doctor's own account.
Answer DemoService::doctorStepPlus(const Session& session, const RecordedRequest& request)
{
    const qint64 own = doctorIdOf(session);
    // member_id is compared with the doctor's id, although its name suggests otherwise.
    const std::optional<qint64> member = numberField(request, QStringLiteral("member_id"));
    if (!own || (member && *member != own))
        return refused(403, QStringLiteral("无权修改该医生的注册进度"));
    const std::optional<qint64> step = numberField(request, QStringLiteral("step"));
    if (!step || *step < 1 || *step > 2)
        return refused(400, QStringLiteral("参数错误"));
    // The larger step wins: asking for 1 after 2 leaves 2 and still succeeds, so a repeated
    // request changes nothing.
    QJsonObject account = m_accounts[session.account].toObject();
    if (account.value(QStringLiteral("step")).toInt() < *step)
        account.insert(QStringLiteral("step"), int(*step));
    m_accounts[session.account] = account;
    return ok();
}

// Keeps the picture and serves it under a new address of its own.
QString DemoService::keepPicture(StandInServer& server, const QByteArray& data, const QString& kind)
{
    // The counter is shared by the kinds, so image-1 is followed by avatar-2 and an address does
    // not come up twice in a run.
    const QString path = QStringLiteral("/uploads/%1-%2.jpg").arg(kind).arg(++m_uploadCount);
    // The handler holds its own copy of the data, so the picture stays available after the upload
    // request is gone.
    server.on(path, [data](const RecordedRequest&) { return Answer::raw(data, "image/jpeg"); });
    return server.baseUrl() + path;
}

// Returns the address that applyVerfity later accepts as img_href. Nothing is attached to a doctor
// at this point.
Answer DemoService::imageUpload(StandInServer& server, const RecordedRequest& request)
{
    if (!sessionOf(request))
        return refused(401, kExpiredTokenText);
    const FormFile* image = request.file(QStringLiteral("image"));
    if (!image)
        return refused(400, QStringLiteral("请选择图片"));
    // Data that Qt cannot decode gives a null image. The decoded image serves only as this test;
    // the bytes are kept as they were sent.
    if (QImage::fromData(image->data).isNull())
        return refused(400, QStringLiteral("图片格式不正确"));
    return ok(
        QJsonObject { { QStringLiteral("image_href"), keepPicture(server, image->data, QStringLiteral("image")) } });
}

// The picture of the session's own doctor record, or of the one its `id` names.
Answer DemoService::avatarUpload(StandInServer& server, const RecordedRequest& request)
{
    const std::optional<Session> session = sessionOf(request);
    if (!session)
        return refused(401, kExpiredTokenText);
    const qint64 own = doctorIdOf(*session);
    // The id is required here, unlike doctor_id in the other handlers, and must be the session's
    // own doctor id in plain decimal form.
    if (!own || request.field(QStringLiteral("id")) != QString::number(own))
        return refused(403, QStringLiteral("无权修改该头像"));
    if (const FormFile* picture = request.file(QStringLiteral("avatar"))) {
        if (QImage::fromData(picture->data).isNull())
            return refused(400, QStringLiteral("图片格式不正确"));
        const QString address = keepPicture(server, picture->data, QStringLiteral("avatar"));
        // The stored record takes the new address, so later reads of the doctor show the new
        // picture.
        for (qsizetype i = 0; i < m_doctors.size(); ++i) {
            QJsonObject d = m_doctors[i].toObject();
            if (d.value(QStringLiteral("id")).toInteger() != own)
                continue;
            d.insert(QStringLiteral("avatar"), address);
            m_doctors[i] = d;
        }
        return ok(QJsonObject { { QStringLiteral("avatar"), address } });
    }
    return refused(400, QStringLiteral("请选择图片"));
}

} // namespace standin
