/*
 * Serves made-up articles, pictures and notices, computed from small tables when they are asked
 * for. An article is fully determined by its channel and its position, so the list and the article
 * page build the same one independently. All times count back from one moment fixed in
 * installNews, which keeps pages consistent while the service runs. Only the read marks change:
 * the notice handlers share them, per role and not per account, and they start afresh with each
 * installation.
 */
#include "standin/DemoAnswers.h"
#include "standin/DemoService.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <cmath>
#include <memory>

// The articles of the demo service: five news channels and three help topics, their article pages
// and pictures, and the notices of the message centre with their read marks.
namespace standin {

namespace demo_news_detail {

// `type` is the group a client asks for: 2 for news channels, 4 for help topics. `articles` must
// stay below 1000, because article ids leave three digits for the position.
struct Channel {
    int id;
    int type;
    const char* name;
    int articles;
};

// Channels of 30, 10, 9, 12 and no articles; help topics of 150, 6 and no articles.
const Channel kChannels[] = {
    { 201, 2, "推荐", 30 },
    { 202, 2, "健康资讯", 10 },
    { 203, 2, "医院动态", 9 },
    { 204, 2, "医学前沿", 12 },
    { 205, 2, "行业政策", 0 },
    { 401, 4, "常见问题", 150 },
    { 402, 4, "认证", 6 },
    { 403, 4, "提现", 0 },
};

// The code below takes positions in these three tables modulo 8, 5 and 6. Those numbers are
// written out there, so a table that changes size needs its divisor changed too.
const char* const kTopics[] = { "春季流感高发，如何做好家庭防护", "高血压患者的日常饮食要点", "儿童近视防控的五个关键",
    "睡眠不足对心血管的影响", "糖尿病足的早期识别", "基层医生如何开展线上随访", "科学运动：每周150分钟的意义",
    "幽门螺杆菌感染与胃癌风险" };
const char* const kSources[] = { "健康时报", "", "医学界", "ziz 编辑部", "" };
const QColor kPictureColours[] = { QColor(97, 175, 239), QColor(240, 173, 78), QColor(92, 184, 92), QColor(217, 83, 79),
    QColor(153, 102, 204), QColor(91, 192, 222) };
// Notice ids are type * 100 + position, here 200 to 224 and 300 to 324. More than 100 notices
// would make the two ranges overlap.
constexpr int kNotices = 25;

QByteArray newsPicture(int index)
{
    QImage image(240, 180, QImage::Format_ARGB32_Premultiplied);
    const QColor colour = kPictureColours[index % 6];
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 240, 180);
    gradient.setColorAt(0, colour.lighter(140));
    gradient.setColorAt(1, colour);
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(QPointF(70, 60), 22, 22);
    p.drawPolygon(QPolygonF({ QPointF(20, 170), QPointF(110, 80), QPointF(160, 130), QPointF(190, 100),
        QPointF(240, 150), QPointF(240, 180), QPointF(20, 180) }));
    // Painting has to end before the image is saved, and the painter must not outlive its image.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Zero-padded with the largest unit first, the form that lets the article list compare times as
// text.
QString timeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The i-th article of a channel, newest first: from half a minute to several years back.
QJsonObject article(const Channel& channel, int i, const QDateTime& now, const QString& host)
{
    // The gaps grow by a factor of 1.75: positions 0, 1 and 2 lie 30, 53 and 93 seconds back. The
    // exponent stops at 29, since at position 149 the power would no longer fit the integer.
    // Adding `i` keeps the later articles a second apart, so no two in a channel share a time.
    const qint64 secondsBack = qint64(30 * std::pow(1.75, std::min(i, 29))) + i;
    const int imgcount = i % 4;
    QJsonArray images;
    // Position 3 of channel 201 has three pictures, numbered 204 % 6 = 0, then 1 and 2. The result
    // stays within the six addresses that installNews registers.
    for (int k = 0; k < imgcount; ++k)
        images.push_back(QJsonObject {
            { "file_url", QStringLiteral("%1/demo-images/news-%2.png").arg(host).arg((channel.id + i + k) % 6) } });
    return QJsonObject { { "id", channel.id * 1000 + i }, { "title", QString::fromUtf8(kTopics[(channel.id + i) % 8]) },
        { "source", QString::fromUtf8(kSources[i % 5]) }, { "public_at", timeText(now.addSecs(-secondsBack)) },
        { "imgcount", imgcount }, { "image", images } };
}

// `now` is taken once. If it moved with each request, the times a client sends back to ask for
// older articles would no longer line up with the list.
struct NewsState {
    QDateTime now = QDateTime::currentDateTime();
    QHash<int, QSet<int>> readNotices; // by notice type
};

} // namespace demo_news_detail

void DemoService::installNews(StandInServer& server)
{
    namespace d = demo_news_detail;
    // Each handler that needs the state holds a shared pointer to it, so it lives on after this
    // method returns.
    auto state = std::make_shared<d::NewsState>();
    // Some notices of each role start read.
    for (const int type : { 2, 3 })
        for (int i = 0; i < d::kNotices; i += 3)
            state->readNotices[type].insert(type * 100 + i);

    // `i` is captured by value because the handlers run long after the loop has ended. The picture
    // is drawn anew on each request, without a session check.
    for (int i = 0; i < 6; ++i)
        server.on(QStringLiteral("/demo-images/news-%1.png").arg(i),
            [i](const RecordedRequest&) { return Answer::raw(d::newsPicture(i), "image/png"); });

    server.on(QStringLiteral("/api/article/type-list"), [this, state](const RecordedRequest& r) {
        if (!sessionOf(r))
            return refused(401, kExpiredTokenText);
        // A missing type becomes 0, which no channel has, so the answer is an empty list and not
        // an error.
        const qint64 type = numberField(r, QStringLiteral("type")).value_or(0);
        QJsonArray list;
        int sort = 1;
        for (const d::Channel& channel : d::kChannels) {
            if (channel.type != type)
                continue;
            // Must agree with article(), which puts position 0 exactly 30 seconds back. A channel
            // without articles gives an empty time.
            const QString newest = channel.articles > 0 ? d::timeText(state->now.addSecs(-30)) : QString();
            list.push_back(QJsonObject { { "id", channel.id }, { "name", QString::fromUtf8(channel.name) },
                { "sort", QString::number(sort++) }, { "last_public_time", newest } });
        }
        return ok(list);
    });

    server.on(QStringLiteral("/api/article/list"), [this, state](const RecordedRequest& r) {
        if (!sessionOf(r))
            return refused(401, kExpiredTokenText);
        const qint64 typeId = numberField(r, QStringLiteral("type_id")).value_or(0);
        const qint64 num = std::clamp<qint64>(numberField(r, QStringLiteral("num")).value_or(10), 1, 100);
        // The time of the last article the client has; only strictly older ones follow. With num
        // 10 the first answer holds positions 0 to 9, and sending the time of position 9 brings 10
        // to 19. Because times differ within a channel, none is skipped or repeated.
        const QString before = r.field(QStringLiteral("public_time"));
        const QString host = hostOf(r);
        QJsonArray list;
        for (const d::Channel& channel : d::kChannels) {
            if (channel.id != typeId)
                continue;
            for (int i = 0; i < channel.articles && list.size() < num; ++i) {
                const QJsonObject a = d::article(channel, i, state->now, host);
                // Text comparison orders "yyyy-MM-dd HH:mm:ss" times.
                if (before.isEmpty() || a.value(QStringLiteral("public_at")).toString() < before)
                    list.push_back(a);
            }
        }
        return ok(list);
    });

    server.onPrefix(QStringLiteral("/preview/article/details/"), [state](const RecordedRequest& r) {
        bool numeric = false;
        // Undoes the numbering of article(): 201003 is position 3 of channel 201. Text that is no
        // number, an unknown channel or a position beyond the channel's count matches nothing and
        // ends in the 404.
        const qint64 id = r.path.mid(r.path.lastIndexOf(QLatin1Char('/')) + 1).toLongLong(&numeric);
        for (const d::Channel& channel : d::kChannels) {
            if (!numeric || id / 1000 != channel.id || id % 1000 >= channel.articles)
                continue;
            const QJsonObject a = d::article(channel, int(id % 1000), state->now, hostOf(r));
            const QString title = a.value(QStringLiteral("title")).toString().toHtmlEscaped();
            const QString source = a.value(QStringLiteral("source")).toString().toHtmlEscaped();
            const QString html = QStringLiteral(
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.7}"
                "h1{font-size:20px}.meta{color:#999;font-size:13px}p{font-size:16px}</style></head><body>"
                "<h1>%1</h1><div class=\"meta\">%2 %3</div>"
                "<p>本文为演示内容：介绍了与“%1”相关的常识、就诊建议与日常注意事项，供医生与患者参考。</p>"
                "<p>如有不适，请及时咨询您的医生。</p></body></html>")
                                     .arg(title, source, a.value(QStringLiteral("public_at")).toString());
            return Answer::raw(html.toUtf8(), "text/html; charset=utf-8");
        }
        return Answer::raw("not found", "text/plain", 404);
    });

    const QStringList notices = { QStringLiteral("您的医生资料已通过平台审核，可以开始接诊。"),
        QStringLiteral("您有一笔问诊收入已到账，请在钱包中查看。"),
        QStringLiteral("平台将于本周六凌晨 2:00 至 4:00 进行系统维护，期间视频问诊暂停服务，给您带来不便敬请谅解。"),
        QStringLiteral("新的患者关注了您。"), QStringLiteral("您的提现申请已处理完成。") };
    server.on(QStringLiteral("/api/information/list"), [this, state, notices](const RecordedRequest& r) {
        const std::optional<Session> session = sessionOf(r);
        if (!session)
            return refused(401, kExpiredTokenText);
        // The role comes from the session and not from the request, so a caller sees and marks
        // only the notices of his own role.
        const int type = session->asDoctor ? 2 : 3;
        const qint64 index = std::max<qint64>(1, numberField(r, QStringLiteral("page_index")).value_or(1));
        const qint64 size = std::clamp<qint64>(numberField(r, QStringLiteral("page_size")).value_or(10), 1, 50);
        QJsonArray list;
        // Pages count from 1: page 3 of size 10 covers positions 20 to 24, and a page past the end
        // gives an empty list.
        for (qint64 i = (index - 1) * size; i < std::min<qint64>(index * size, d::kNotices); ++i) {
            const int id = type * 100 + int(i);
            list.push_back(QJsonObject { { "id", id }, { "content", notices[i % notices.size()] },
                { "created_at", d::timeText(state->now.addSecs(-3600 * 7 * i)) },
                { "read", state->readNotices[type].contains(id) ? 1 : 0 } });
        }
        // The page count rounds up: (25 + 9) / 10 = 3.
        return ok(QJsonObject { { "pageindex", index }, { "pagesize", size },
            { "pagecount", (d::kNotices + size - 1) / size }, { "list", list } });
    });
    server.on(QStringLiteral("/api/information/read"), [this, state](const RecordedRequest& r) {
        const std::optional<Session> session = sessionOf(r);
        if (!session)
            return refused(401, kExpiredTokenText);
        const int type = session->asDoctor ? 2 : 3;
        const qint64 id = numberField(r, QStringLiteral("id")).value_or(-1);
        // A missing id becomes -1 and falls outside the range, as does an id of the other role.
        // Since the range is tested first, the narrowing to int below loses nothing.
        if (id < type * 100 || id >= type * 100 + d::kNotices)
            return refused(404, QStringLiteral("消息不存在"));
        // Marking a notice that is already read changes nothing and still succeeds.
        state->readNotices[type].insert(int(id));
        return ok();
    });
    server.on(QStringLiteral("/api/information/all-read"), [this, state](const RecordedRequest& r) {
        const std::optional<Session> session = sessionOf(r);
        if (!session)
            return refused(401, kExpiredTokenText);
        const int type = session->asDoctor ? 2 : 3;
        for (int i = 0; i < d::kNotices; ++i)
            state->readNotices[type].insert(type * 100 + i);
        return ok();
    });
}

} // namespace standin
