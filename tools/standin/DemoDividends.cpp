// The profit shares of a service: the platform's proportions, saving and deleting shares, adding a
// registered partner, invitation links for the others, and the cooperative services of a doctor.

#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

namespace standin {

namespace {

// Reads an id stored either as text or as a number, so "12" and 12 compare equal. A missing key
// and text that is not a number both give 0.
qint64 dividendIdOf(const QJsonObject& row, const QString& key = QStringLiteral("id"))
{
    const QJsonValue v = row.value(key);
    return v.isString() ? v.toString().toLongLong() : v.toInteger();
}

// Callers pass plain text; title and paragraphs are HTML-escaped here. The single arg call fills
// both %1 places, the head's title and the h1.
QString dividendPage(const QString& title, const QStringList& paragraphs)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                  "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                                  "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.6}"
                                  "h1{font-size:20px;color:#22ad38}p{font-size:15px}</style></head><body><h1>%1</h1>")
                       .arg(title.toHtmlEscaped());
    for (const QString& p : paragraphs)
        html += QStringLiteral("<p>%1</p>").arg(p.toHtmlEscaped());
    return html + QStringLiteral("</body></html>");
}

} // namespace

void DemoService::installDividends(StandInServer& server)
{
    const QJsonObject data = fixture(QStringLiteral("cooperation"));
    const QJsonObject percentage = data.value(QStringLiteral("percentage")).toObject();
    // The percentages are read once at install and captured by value. Handlers given to route
    // receive a Session, but this one is registered with server.on and so has to look for the
    // session itself.
    server.on(QStringLiteral("/api/dividend/percentage"), [this, percentage](const RecordedRequest& r) {
        if (!sessionOf(r))
            return refused(401, kExpiredTokenText);
        return ok(percentage);
    });
    route(server, QStringLiteral("/api/dividend/edit"), &DemoService::dividendEdit);
    route(server, QStringLiteral("/api/dividend/delete"), &DemoService::dividendDelete);
    route(server, QStringLiteral("/api/dividend/invite"), &DemoService::dividendInvite);
    route(server, QStringLiteral("/api/invite/link"), &DemoService::inviteLink);
    server.on(QStringLiteral("/help/add-friend"), [](const RecordedRequest&) {
        return Answer::raw(dividendPage(QStringLiteral("如何添加合作伙伴"),
                               { QStringLiteral("一、在服务的“分成”页点击“添加合伙人”，填写合伙人的姓名和手机号码，"
                                                "或从通讯录导入。"),
                                   QStringLiteral("二、已注册的用户会立即加入分成名单，请在分成页设置其比例后保存。"),
                                   QStringLiteral("三、尚未注册的用户可通过微信、短信或QQ向TA发送邀请。") })
                               .toUtf8(),
            "text/html; charset=utf-8");
    });
    // The id is whatever follows the last slash, so a path ending in "/9001" shows 9001. It is
    // only printed, not looked up, and dividendPage escapes it.
    server.onPrefix(QStringLiteral("/preview/invite/invite-partner/"), [](const RecordedRequest& r) {
        const QString id = r.path.mid(r.path.lastIndexOf(QLatin1Char('/')) + 1);
        return Answer::raw(dividendPage(QStringLiteral("邀请您成为合作伙伴"),
                               { QStringLiteral("您收到了一份云诊所合作伙伴的邀请（编号%1）。").arg(id),
                                   QStringLiteral("下载ziz医生端并用此手机号注册后，即可加入该服务的分成。") })
                               .toUtf8(),
            "text/html; charset=utf-8");
    });
}

// Doctor services are searched before clinic services, so an id present in both lists gives the
// doctor's row. The result is a copy; changing it does not touch the stored arrays.
std::optional<QJsonObject> DemoService::doctorServiceWithId(qint64 id) const
{
    for (const QJsonArray* list : { &m_doctorServices, &m_clinicServices })
        for (const QJsonValue& v : *list)
            if (dividendIdOf(v.toObject()) == id)
                return v.toObject();
    return std::nullopt;
}

// Saves the percents of the listed members, each kept as the text it came in.
Answer DemoService::dividendEdit(const Session&, const RecordedRequest& request)
{
    const std::optional<qint64> serviceId = numberField(request, QStringLiteral("doctor_service_id"));
    if (!serviceId || !doctorServiceWithId(*serviceId))
        return refused(400, QStringLiteral("服务不存在"));
    const QString ids = request.field(QStringLiteral("user_ids"));
    // Splitting an empty string would give one empty entry rather than none, so an empty list is
    // made by hand.
    const QStringList users = ids.isEmpty() ? QStringList() : ids.split(QLatin1Char(','));
    const QString texts = request.field(QStringLiteral("percents"));
    // The n-th percent belongs to the n-th user: "7,9" with "30,20" gives 7 the 30 and 9 the 20,
    // while "7,9" with "30" is refused. Two empty fields count as two empty lists, which is
    // accepted and changes nothing.
    const QStringList percents = users.isEmpty() && texts.isEmpty() ? QStringList() : texts.split(QLatin1Char(','));
    if (users.size() != percents.size())
        return refused(400, QStringLiteral("分成数据有误"));
    // The lists are checked before this loop, so a refused request leaves all shares as they were.
    // Members that are not listed keep their percent, and listed ids without a row in this service
    // are ignored.
    for (qsizetype i = 0; i < m_dividends.size(); ++i) {
        QJsonObject row = m_dividends[i].toObject();
        if (dividendIdOf(row, QStringLiteral("doctor_service_id")) != *serviceId)
            continue;
        // Members are compared as text, so member_id has to be stored as a string, as
        // dividendInvite does. When an id is listed twice, its first percent counts.
        const qsizetype at = users.indexOf(row.value(QStringLiteral("member_id")).toString());
        if (at < 0)
            continue;
        row.insert(QStringLiteral("percent"), percents.at(at));
        m_dividends[i] = row;
    }
    return ok();
}

// The manager's share and the share of the service's own doctor stay: only partners can be removed.
Answer DemoService::dividendDelete(const Session&, const RecordedRequest& request)
{
    const std::optional<qint64> id = numberField(request, QStringLiteral("dividend_id"));
    // Without a readable dividend_id the loop does not run and the request ends in the same
    // refusal as an unknown id.
    for (qsizetype i = 0; id && i < m_dividends.size(); ++i) {
        const QJsonObject row = m_dividends[i].toObject();
        if (dividendIdOf(row) != *id)
            continue;
        // Type 3 marks a partner, the type dividendInvite gives to its rows. A row without a type
        // reads as 0 and is kept.
        if (row.value(QStringLiteral("type")).toInt() != 3)
            return refused(400, QStringLiteral("管理员和服务医生的分成不能删除"));
        // Removing shifts the later rows down, which does no harm because the method returns at
        // once.
        m_dividends.removeAt(i);
        return ok();
    }
    return refused(400, QStringLiteral("分成不存在"));
}

// A registered user joins the service's shares at 0%; a number nobody registered is refused with 400,
// on which the app offers an invitation.
Answer DemoService::dividendInvite(const Session&, const RecordedRequest& request)
{
    const std::optional<qint64> serviceId = numberField(request, QStringLiteral("doctor_service_id"));
    // An unknown service answers 500 and not 400, since 400 is the code on which the app offers an
    // invitation.
    if (!serviceId || !doctorServiceWithId(*serviceId))
        return refused(500, QStringLiteral("服务不存在"));
    const QString mobile = request.field(QStringLiteral("mobile"));
    const std::optional<QJsonObject> user = userWithMobile(mobile);
    if (!user)
        return refused(400, QStringLiteral("该手机号尚未注册"));
    const QString memberId = QString::number(dividendIdOf(*user));
    // One pass does two jobs: it finds the next free id and looks for a share this member already
    // has. With ids 3 and 8 stored, next ends as 9; with no rows it stays 1.
    qint64 next = 1;
    for (const QJsonValue& v : m_dividends) {
        const QJsonObject row = v.toObject();
        next = std::max(next, dividendIdOf(row) + 1);
        // Inviting the same user again returns the existing row with its saved percent, so a
        // service holds no second share for that member.
        if (dividendIdOf(row, QStringLiteral("doctor_service_id")) == *serviceId
            && row.value(QStringLiteral("member_id")).toString() == memberId)
            return ok(row);
    }
    // The percent is text, as dividendEdit stores it, and type 3 lets dividendDelete remove the
    // row later. The name is taken from the form, not from the user's own record.
    const QJsonObject row { { QStringLiteral("id"), next }, { QStringLiteral("doctor_service_id"), *serviceId },
        { QStringLiteral("member_id"), memberId }, { QStringLiteral("mobile"), mobile },
        { QStringLiteral("realname"), request.field(QStringLiteral("realname")) },
        { QStringLiteral("percent"), QStringLiteral("0") }, { QStringLiteral("type"), 3 } };
    m_dividends.append(row);
    return ok(row);
}

Answer DemoService::inviteLink(const Session&, const RecordedRequest& request)
{
    if (!numberField(request, QStringLiteral("type")))
        return refused(400, QStringLiteral("邀请类型有误"));
    // Ids start above 9000 and rise by one: a stored value of 9000 or less gives 9001, the next
    // call 9002. The type must be a number, but its value does not affect the id.
    m_lastInviteId = std::max<qint64>(m_lastInviteId, 9000) + 1;
    return ok(QJsonObject { { QStringLiteral("id"), m_lastInviteId } });
}

// The demo doctor shares in two services of other clinics.
Answer DemoService::cooperativeList(const Session& session, const RecordedRequest&)
{
    const QJsonObject byDoctor = fixture(QStringLiteral("cooperation")).value(QStringLiteral("cooperative")).toObject();
    // A session that is not a doctor's looks up the key "0". A key the fixture lacks gives an
    // empty list, not a refusal.
    const qint64 doctorId = session.asDoctor ? doctorIdOf(session) : 0;
    return ok(byDoctor.value(QString::number(doctorId)).toArray());
}

} // namespace standin
