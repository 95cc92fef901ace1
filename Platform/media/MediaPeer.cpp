// GStreamer first: its headers use names that Qt's keywords would take.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include "Platform/media/MediaPeer.h"

#include "Platform/media/FrameStamp.h"
#include "Platform/media/WebRtcDeclarations.h"

#include <QDateTime>
#include <QMetaObject>
#include <QNetworkInterface>
#include <QThreadPool>
#include <atomic>
#include <cmath>
#include <mutex>

namespace platform::media {

// What GStreamer's threads hold of a peer: they post to it while it lives and do nothing afterwards.
struct MediaPeer::Link {
    // Guards `peer` between GStreamer's threads, which read it in post(), and stop(), which clears
    // it. The audio sums below are outside it: onAudioSample() alone touches them.
    std::mutex mutex;
    MediaPeer* peer = nullptr;
    GstElement* webrtc = nullptr;
    // Borrowed, unlike `webrtc`: setUp() takes no extra reference for it, so it must not be
    // released through the link.
    GstElement* pipeline = nullptr;
    bool playAudio = false;
    // True from the moment a frame is posted until the peer's thread picks it up. The received
    // picture and the preview have a flag each, so that one cannot hold up the other.
    std::atomic<bool> remotePending { false };
    std::atomic<bool> previewPending { false };
    double audioSquares = 0;
    qint64 audioSamples = 0;

    ~Link()
    {
        if (webrtc)
            gst_object_unref(webrtc);
    }

    // Called on any thread; `f` runs later in the peer's own thread, from its event loop. The lock
    // is held for the check and the posting together, so stop(), and with it the destructor,
    // cannot slip in between and leave a dead pointer to post to. `f` itself runs without the
    // lock.
    template <typename F> void post(F&& f)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (peer)
            QMetaObject::invokeMethod(
                peer, [p = peer, f = std::forward<F>(f)] { f(p); }, Qt::QueuedConnection);
    }
};

namespace {

using Link = MediaPeer::Link;

// GStreamer's C callbacks carry one plain pointer, so each registration gets a shared_ptr of its
// own on the heap and thereby a share in the link. Every hold() must be paired with release() or
// releaseClosure() as the registration's destroy function, or that share is never given back.
gpointer hold(const std::shared_ptr<Link>& link)
{
    return new std::shared_ptr<Link>(link);
}
void release(gpointer data)
{
    delete static_cast<std::shared_ptr<Link>*>(data);
}
// The same as release(), in the signature that g_signal_connect_data() asks for.
void releaseClosure(gpointer data, GClosure*)
{
    release(data);
}
// The reference is good while the registration that owns `data` exists. Whatever outlives the
// callback needs a new hold(), as the promises below do.
Link& linkOf(gpointer data)
{
    return **static_cast<std::shared_ptr<Link>*>(data);
}

// Takes over the error and frees it, so the caller must not use it again. A null error gives an
// empty text.
QString takeError(GError* error)
{
    const QString text = error ? QString::fromUtf8(error->message) : QString();
    if (error)
        g_error_free(error);
    return text;
}

// Candidates only on the private test address: no UPnP discovery on the network, no TCP candidates.
void restrictIce(GstElement* webrtc, const QByteArray& address)
{
    GObject* ice = nullptr;
    g_object_get(webrtc, "ice-agent", &ice, nullptr);
    if (!ice)
        return;
    g_object_set(ice, "ice-tcp", FALSE, nullptr);
    GObject* agent = nullptr;
    g_object_get(ice, "agent", &agent, nullptr);
    if (agent) {
        g_object_set(agent, "upnp", FALSE, nullptr);
        NiceAddress a {};
        // Once libnice is given a local address it gathers on that one instead of looking up the
        // machine's interfaces, so this has to happen before the pipeline starts and gathering
        // begins.
        if (nice_address_set_from_string(&a, address.constData()))
            nice_agent_add_local_address(reinterpret_cast<NiceAgent*>(agent), &a);
        g_object_unref(agent);
    }
    g_object_unref(ice);
}

// A BGRx sample as an image that shares the buffer and releases it with the last copy.
QImage sampleToImage(GstSample* sample)
{
    GstCaps* caps = gst_sample_get_caps(sample);
    int width = 0;
    int height = 0;
    if (!caps || !gst_structure_get_int(gst_caps_get_structure(caps, 0), "width", &width)
        || !gst_structure_get_int(gst_caps_get_structure(caps, 0), "height", &height))
        return {};
    // The image will read rows of width * 4 bytes straight from the mapped memory, so a shorter
    // buffer is refused: a 160x120 preview needs 160 * 120 * 4 = 76800 bytes. The null image
    // returned then is dropped by the function that onVideoSample() posts.
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    auto* map = new GstMapInfo;
    if (!buffer || !gst_buffer_map(buffer, map, GST_MAP_READ) || map->size < gsize(width) * gsize(height) * 4) {
        if (buffer && map->data)
            gst_buffer_unmap(buffer, map);
        delete map;
        return {};
    }
    // What the image needs for as long as a copy of it exists: the sample keeps the buffer alive,
    // the map keeps its memory readable.
    struct Held {
        GstSample* sample;
        GstMapInfo* map;
    };
    // Format_RGB32 on a little-endian machine lies in memory as blue, green, red and an unused
    // byte, which is BGRx, so no pixel is converted. The sample gets a reference of its own
    // because onVideoSample() drops the caller's as soon as it has posted the image.
    return QImage(
        map->data, width, height, width * 4, QImage::Format_RGB32,
        [](void* data) {
            auto* held = static_cast<Held*>(data);
            gst_buffer_unmap(gst_sample_get_buffer(held->sample), held->map);
            gst_sample_unref(held->sample);
            delete held->map;
            delete held;
        },
        new Held { gst_sample_ref(sample), map });
}

GstFlowReturn onVideoSample(GstAppSink* sink, gpointer data, bool preview)
{
    Link& link = linkOf(data);
    // Pulled before the flag is looked at, so that a frame which is then dropped still leaves the
    // appsink's queue.
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    std::atomic<bool>& pending = preview ? link.previewPending : link.remotePending;
    // One frame on its way to the widget at a time: a slow painter drops frames, never piles them up.
    if (!pending.exchange(true)) {
        // Reached when the flag was false before the exchange. If frame 1 is still waiting for the
        // peer's thread when frames 2 and 3 arrive, both are let go without being mapped, and
        // frame 4 is posted once frame 1 has been taken.
        QImage image = sampleToImage(sample);
        link.post([image, preview, &pending](MediaPeer* peer) {
            // Cleared before the signal and before the null check: a sample that gave no image
            // must not block the frames after it.
            pending = false;
            if (image.isNull())
                return;
            if (preview)
                emit peer->previewFrame(image);
            else
                emit peer->remoteFrame(image);
        });
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

GstFlowReturn onAudioSample(GstAppSink* sink, gpointer data)
{
    Link& link = linkOf(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // receivingBranch() fixes the format to S16LE with one channel, which is what allows the
        // bytes to be read as qint16, one value per sample.
        const auto* samples = reinterpret_cast<const qint16*>(map.data);
        const gsize count = map.size / sizeof(qint16);
        for (gsize i = 0; i < count; ++i) {
            // Scales to -1..1, so the level does not depend on the sample width: a steady 16384
            // becomes 0.5, its square 0.25, and the root of the mean is 0.5 again.
            const double v = samples[i] / 32768.0;
            link.audioSquares += v * v;
        }
        link.audioSamples += qint64(count);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    constexpr qint64 kTenthOfSecond = 4800; // at 48 kHz, one channel
    // Sums run on over several buffers until a tenth of a second is there. With buffers of 20 ms,
    // 960 samples each, the fifth one reaches 4800 and a level goes out, about ten a second. The
    // sums then start again from zero.
    if (link.audioSamples >= kTenthOfSecond) {
        const double rms = std::sqrt(link.audioSquares / double(link.audioSamples));
        link.audioSquares = 0;
        link.audioSamples = 0;
        link.post([rms](MediaPeer* peer) { emit peer->remoteAudioLevel(rms); });
    }
    return GST_FLOW_OK;
}

void watchVideo(GstElement* sink, const std::shared_ptr<Link>& link, bool preview)
{
    GstAppSinkCallbacks callbacks {};
    // A lambda that becomes a C function pointer cannot capture `preview`, hence one function for
    // each value.
    callbacks.new_sample = preview ? [](GstAppSink* s, gpointer d) { return onVideoSample(s, d, true); }
                                   : [](GstAppSink* s, gpointer d) { return onVideoSample(s, d, false); };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, hold(link), release);
}

void watchAudio(GstElement* sink, const std::shared_ptr<Link>& link)
{
    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = onAudioSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, hold(link), release);
}

// Last step for both offers and answers, run when webrtcbin fulfils the promise. It takes the
// description out of the reply, sets it as the local one and posts its text to the peer. It
// consumes the promise.
void sendDescription(Link& link, GstPromise* promise, const char* field, const QString& type)
{
    const GstStructure* reply = gst_promise_get_reply(promise);
    GstWebRTCSessionDescription* description = nullptr;
    // Yields a copy that belongs to this function, which is why the promise can be dropped before
    // the description is used. It stays null when the reply has no such field, for instance
    // because webrtcbin replied with an error.
    if (reply)
        gst_structure_get(reply, field, gst_webrtc_session_description_get_type(), &description, nullptr);
    gst_promise_unref(promise);
    if (!description) {
        link.post([type](MediaPeer* peer) { emit peer->failed(QStringLiteral("no local %1 was made").arg(type)); });
        return;
    }
    // Without this webrtcbin would not start gathering candidates; sending the text to the other
    // side is not enough. No promise is passed, so its outcome is not waited for.
    g_signal_emit_by_name(link.webrtc, "set-local-description", description, nullptr);
    gchar* text = gst_sdp_message_as_text(description->sdp);
    const QString sdp = QString::fromUtf8(text);
    g_free(text);
    gst_webrtc_session_description_free(description);
    link.post([type, sdp](MediaPeer* peer) { emit peer->localDescription(type, sdp); });
}

// Connected for publishers only. webrtcbin emits this when its media lines need an offer; the
// offer is made asynchronously and goes on in sendDescription().
void onNegotiationNeeded(GstElement* webrtc, gpointer data)
{
    // Janus's video room takes a publisher's media only: every line is sent, none received.
    GArray* transceivers = nullptr;
    g_signal_emit_by_name(webrtc, "get-transceivers", &transceivers);
    if (transceivers) {
        // Has to come before create-offer, because the directions are written into the offer's
        // text.
        for (guint i = 0; i < transceivers->len; ++i)
            g_object_set(g_array_index(transceivers, GObject*, i), "direction",
                GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY, nullptr);
        g_array_unref(transceivers);
    }
    // The promise is answered after this function has returned, so it gets its own share in the
    // link.
    GstPromise* promise = gst_promise_new_with_change_func(
        [](GstPromise* p, gpointer d) { sendDescription(linkOf(d), p, "offer", QStringLiteral("offer")); },
        hold(*static_cast<std::shared_ptr<Link>*>(data)), release);
    g_signal_emit_by_name(webrtc, "create-offer", nullptr, promise);
}

void onIceCandidate(GstElement*, guint mLineIndex, gchar* candidate, gpointer data)
{
    const QString text = QString::fromUtf8(candidate);
    const int index = int(mLineIndex);
    linkOf(data).post([index, text](MediaPeer* peer) { emit peer->localCandidate(index, text); });
}

void onGatheringState(GstElement* webrtc, GParamSpec*, gpointer data)
{
    // The property goes from new (0) over gathering (1) to complete (2), and each change notifies.
    // The peer hears of the last one alone, after which it can tell the server that no more
    // candidates follow.
    constexpr int kComplete = 2;
    int state = 0;
    g_object_get(webrtc, "ice-gathering-state", &state, nullptr);
    if (state == kComplete)
        linkOf(data).post([](MediaPeer* peer) { emit peer->candidatesComplete(); });
}

// The pipeline text that decodes one received stream. onPadAdded() finds the appsink by the name
// `sink`, so a new branch whose data is to be watched must use that name too.
QByteArray receivingBranch(const QString& media, bool playAudio)
{
    // Frames are handed over as they are decoded, without waiting for the clock, and with two
    // waiting the oldest gives way to a new one: the picture stays current instead of falling
    // behind.
    if (media == QLatin1String("video"))
        return "queue ! rtpvp8depay ! vp8dec ! videoconvert ! video/x-raw,format=BGRx "
               "! appsink name=sink sync=false max-buffers=2 drop=true";
    // The tee always feeds the appsink, so the level is measured even when nothing is played. Each
    // tee branch has its own queue, and thus its own thread, so the loudspeaker does not hold up
    // the measuring.
    if (media == QLatin1String("audio")) {
        QByteArray branch = "queue ! rtpopusdepay ! opusdec ! audioconvert ! audioresample "
                            "! audio/x-raw,format=S16LE,channels=1,rate=48000 ! tee name=t "
                            "t. ! queue ! appsink name=sink sync=false";
        if (playAudio)
            branch += " t. ! queue ! audioconvert ! audioresample ! autoaudiosink";
        return branch;
    }
    // Other media is swallowed: the pad gets a consumer, and as no element here is named `sink`,
    // nothing is watched.
    return "fakesink";
}

// An audio output exists when the machine's default one opens.
bool hasAudioOutput()
{
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    if (!sink)
        return false;
    const bool opens = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    // An element must be back in the NULL state before its last reference goes.
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return opens;
}

// Runs on a GStreamer thread when webrtcbin exposes a received stream: it builds the matching
// branch, hooks up the appsink, adds the branch to the running pipeline and links it last.
void onPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    const std::shared_ptr<Link>& link = *static_cast<std::shared_ptr<Link>*>(data);
    // A new pad may not have its caps fixed yet; what it could deliver then still names the
    // medium.
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const gchar* mediaName = caps ? gst_structure_get_string(gst_caps_get_structure(caps, 0), "media") : nullptr;
    const QString media = QString::fromUtf8(mediaName ? mediaName : "");
    if (caps)
        gst_caps_unref(caps);
    GError* error = nullptr;
    // TRUE gives the bin an outer pad for the branch's unlinked input. That pad is also called
    // `sink`, and is what gets linked below; it is not the appsink of that name.
    GstElement* bin = gst_parse_bin_from_description(receivingBranch(media, link->playAudio).constData(), TRUE, &error);
    if (!bin || error) {
        const QString reason = takeError(error);
        link->post([reason](MediaPeer* peer) { emit peer->failed(reason); });
        if (bin)
            gst_object_unref(bin);
        return;
    }
    // The callbacks are set before the branch is linked, so the first frame already finds them.
    if (GstElement* sink = gst_bin_get_by_name(GST_BIN(bin), "sink")) {
        if (media == QLatin1String("video"))
            watchVideo(sink, link, false);
        else
            watchAudio(sink, link);
        gst_object_unref(sink);
    }
    gst_bin_add(GST_BIN(link->pipeline), bin);
    // An element added to a playing pipeline stays stopped by itself. It is brought up before
    // linking, because a stopped branch would refuse the first buffers.
    gst_element_sync_state_with_parent(bin);
    GstPad* sinkPad = gst_element_get_static_pad(bin, "sink");
    if (sinkPad) {
        gst_pad_link(pad, sinkPad);
        gst_object_unref(sinkPad);
    }
}

// Paints the current time into each raw frame on its way to the encoder. A frame without a known
// width, or too small for the stamp, goes on unstamped.
GstPadProbeReturn stampFrame(GstPad* pad, GstPadProbeInfo* info, gpointer)
{
    // The same buffer may be in use elsewhere: imagefreeze repeats one picture. Making it writable
    // may return a copy, so the probe's data must be set to the result or the old pointer would
    // travel on.
    GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    int width = 0;
    if (caps) {
        gst_structure_get_int(gst_caps_get_structure(caps, 0), "width", &width);
        gst_caps_unref(caps);
    }
    GstMapInfo map;
    // I420: the luma plane first, one byte a pixel, rows as wide as the picture (640 is aligned).
    if (width > 0 && gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
        // The stamp covers rows 0 to kBlock - 1 of the luma plane, so the buffer must hold at
        // least that many rows of `width` bytes.
        if (map.size >= gsize(width) * FrameStamp::kBlock)
            FrameStamp::paint(map.data, width, width, QDateTime::currentMSecsSinceEpoch());
        gst_buffer_unmap(buffer, &map);
    }
    return GST_PAD_PROBE_OK;
}

} // namespace

// Initialises GStreamer as a side effect, so it has to run before any other GStreamer call. The
// work is done once in a process; later callers get the stored answer, and callers arriving during
// the first run wait for it. Empty means that everything on the list is there.
std::optional<QString> MediaPeer::unavailableReason()
{
    static std::once_flag once;
    static std::optional<QString> reason;
    std::call_once(once, [] {
        GError* error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            reason = QStringLiteral("GStreamer: %1").arg(takeError(error));
            return;
        }
        // Looked up in advance so that a missing plugin is reported by name, not as a pipeline
        // that fails to parse in the middle of a call. The first one missing ends the search.
        for (const char* name : { "webrtcbin", "nicesrc", "dtlssrtpenc", "vp8enc", "vp8dec", "rtpvp8pay", "rtpvp8depay",
                 "opusenc", "opusdec", "rtpopuspay", "rtpopusdepay", "videotestsrc", "imagefreeze", "audiotestsrc",
                 "appsink", "videoconvert", "videoscale", "audioconvert", "audioresample", "volume", "dtlsdec" }) {
            GstElementFactory* factory = gst_element_factory_find(name);
            if (!factory) {
                reason = QStringLiteral("the GStreamer element %1 is missing").arg(QString::fromLatin1(name));
                return;
            }
            gst_object_unref(factory);
        }
        // GStreamer makes one DTLS key for all of a process's connections, when the first one needs it:
        // on the first call's road to its first frame, where an RSA key took 0.1 to 0.6 s here. Made now,
        // beside whatever the caller goes on with, it is ready before any call starts.
        QThreadPool::globalInstance()->start([] {
            if (GstElement* dtls = gst_element_factory_make("dtlsdec", nullptr))
                gst_object_unref(dtls);
        });
    });
    return reason;
}

// Names the first interface besides the loopback and the two media ones; empty when there is no
// other.
std::optional<QString> MediaPeer::outsidePrivateNetwork()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (i.name() != QLatin1String("lo") && i.name() != QLatin1String("media0")
            && i.name() != QLatin1String("media1"))
            return QStringLiteral("the network has the interface %1: not the private namespace").arg(i.name());
    return std::nullopt;
}

MediaPeer::MediaPeer(const QString& mediaAddress, QObject* parent)
    : QObject(parent)
    , m_mediaAddress(mediaAddress)
{
}

MediaPeer::~MediaPeer()
{
    stop();
}

// Common to both directions: parses the pipeline, finds its named elements, restricts ICE and
// connects what sender and receiver share. It leaves the pipeline stopped, so that the caller can
// connect its own signals before the first one fires. It expects a peer without a pipeline, since
// it overwrites the members. When it fails, nothing has been stored and there is nothing to stop.
bool MediaPeer::setUp(const QByteArray& description, QString* error)
{
    if (const std::optional<QString> reason = unavailableReason()) {
        *error = *reason;
        return false;
    }
    // Without the private address the engine would offer every interface of the machine.
    if (m_mediaAddress.isEmpty()) {
        *error = QStringLiteral("no private media address");
        return false;
    }
    GError* parseError = nullptr;
    GstElement* pipeline = gst_parse_launch(description.constData(), &parseError);
    // A failed link still gives a pipeline: webrtcbin would quietly leave that medium out.
    if (!pipeline || parseError) {
        *error = takeError(parseError);
        if (pipeline)
            gst_object_unref(pipeline);
        return false;
    }
    // A single element parses to itself: the receiving branches need a pipeline around it.
    if (!GST_IS_PIPELINE(pipeline)) {
        GstElement* bin = gst_pipeline_new(nullptr);
        gst_bin_add(GST_BIN(bin), pipeline);
        pipeline = bin;
    }
    m_pipeline = pipeline;
    // Both descriptions must name their webrtcbin `wb`. The lookup returns a reference, which
    // stop() gives back. A receiver has no `vol`, so there m_volume stays null.
    m_webrtc = gst_bin_get_by_name(GST_BIN(pipeline), "wb");
    m_volume = gst_bin_get_by_name(GST_BIN(pipeline), "vol");
    restrictIce(m_webrtc, m_mediaAddress.toLatin1());
    m_link = std::make_shared<Link>();
    m_link->peer = this;
    m_link->webrtc = GST_ELEMENT(gst_object_ref(m_webrtc));
    m_link->pipeline = m_pipeline;
    // Copied here because onPadAdded() runs on another thread and reads the link, not the peer.
    // m_playAudio must therefore be set before setUp(), as startReceiving() does.
    m_link->playAudio = m_playAudio;
    g_signal_connect_data(
        m_webrtc, "on-ice-candidate", G_CALLBACK(onIceCandidate), hold(m_link), releaseClosure, GConnectFlags(0));
    g_signal_connect_data(m_webrtc, "notify::ice-gathering-state", G_CALLBACK(onGatheringState), hold(m_link),
        releaseClosure, GConnectFlags(0));
    GstBus* bus = gst_element_get_bus(m_pipeline);
    // Called from the GLib main context, not from a streaming thread, so the plain `this` will do
    // in place of a link, as long as stop() removes the watch. Errors arrive only while an event
    // loop drives that context.
    m_busWatch = gst_bus_add_watch(
        bus,
        [](GstBus*, GstMessage* message, gpointer data) -> gboolean {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* e = nullptr;
                gst_message_parse_error(message, &e, nullptr);
                emit static_cast<MediaPeer*>(data)->failed(takeError(e));
            }
            // FALSE would remove the watch after the first message.
            return TRUE;
        },
        this);
    gst_object_unref(bus);
    return true;
}

// The picture is chosen in this order: muted gives black, then the camera if one is named, then
// the test picture, still or moving. Sound likewise: microphone, tone, silence. Some source is
// there in each case, so both media lines are in the offer and muting changes what is sent, not
// whether it is.
bool MediaPeer::startPublishing(const SourceOptions& source, QString* error)
{
    // Used as caps, for example `width=640,height=480,framerate=30/1`. The raw picture is brought
    // to exactly this before the encoder.
    const QByteArray size = QStringLiteral("width=%1,height=%2,framerate=%3/1")
                                .arg(source.width)
                                .arg(source.height)
                                .arg(source.framesPerSecond)
                                .toLatin1();
    // Without a camera, a test picture: drawn once and repeated, unless it is to move.
    const bool stillPicture = !source.videoMuted && source.cameraDevice.isEmpty() && !source.movingTestPicture;
    const QByteArray testPicture
        = "videotestsrc pattern=ball background-color=" + QByteArray::number(source.testBackground);
    // A muted picture is still sent, black, so that the other party's frozen-picture check holds.
    QByteArray video = source.videoMuted ? QByteArray("videotestsrc is-live=true pattern=black")
        : !source.cameraDevice.isEmpty() ? "v4l2src device=\"" + source.cameraDevice.toUtf8().replace('"', "")
            + "\" ! videoconvert ! videoscale ! videorate"
        : stillPicture ? testPicture + " num-buffers=1 ! video/x-raw,format=I420," + size
            + " ! tee name=still still. ! queue ! imagefreeze is-live=true"
                       : testPicture + " is-live=true";
    QByteArray audio = source.microphone ? QByteArray("autoaudiosrc")
        : source.tone                    ? QByteArray("audiotestsrc is-live=true wave=sine freq=440 volume=0.3")
                                         : QByteArray("audiotestsrc is-live=true wave=silence");
    // The encoder at libvpx's fastest real-time speed: the same stream at the same size, rate and
    // bit rate (a little less detail for it), for about a third less of a core than speed 8.
    QByteArray description = "webrtcbin name=wb bundle-policy=max-bundle latency=100 " + video
        + " ! videoconvert ! video/x-raw,format=I420," + size
        + " ! identity name=raw ! tee name=t "
          "t. ! queue ! vp8enc deadline=1 cpu-used=16 target-bitrate=600000 keyframe-max-dist=60 "
          "! rtpvp8pay picture-id-mode=15-bit "
          "! application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000 ! wb. "
        + audio
        + " ! audioconvert ! audioresample ! volume name=vol ! queue ! opusenc ! rtpopuspay "
          "! application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000 ! wb. ";
    // A still picture's preview is made once, from the one picture drawn, not again for every frame.
    if (source.preview && !source.videoMuted)
        description += QByteArray(stillPicture ? "still." : "t.")
            + " ! queue leaky=downstream max-size-buffers=1 ! videoscale ! video/x-raw,width=160,height=120 "
              "! videoconvert ! video/x-raw,format=BGRx "
              "! appsink name=preview sync=false max-buffers=1 drop=true";
    if (!setUp(description, error))
        return false;
    // Must be connected before the pipeline starts: starting is what triggers it, and without it
    // no offer would be made.
    g_signal_connect_data(m_webrtc, "on-negotiation-needed", G_CALLBACK(onNegotiationNeeded), hold(m_link),
        releaseClosure, GConnectFlags(0));
    // Found only if the description above has a preview branch, so a muted picture or a source
    // without preview skips this.
    if (GstElement* preview = gst_bin_get_by_name(GST_BIN(m_pipeline), "preview")) {
        watchVideo(preview, m_link, true);
        gst_object_unref(preview);
    }
    // The probe sits behind `raw` and before the tee `t`, so the encoder and a preview taken from
    // `t` both get the stamp. A still picture's preview branches off earlier, at `still`, and has
    // none.
    if (source.stampFrames) {
        GstElement* raw = gst_bin_get_by_name(GST_BIN(m_pipeline), "raw");
        GstPad* pad = gst_element_get_static_pad(raw, "src");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, stampFrame, nullptr, nullptr);
        gst_object_unref(pad);
        gst_object_unref(raw);
    }
    // Applies a mute asked for before the pipeline existed, when there was no volume element to
    // set it on. It comes before PLAYING so that no sound gets out first.
    setAudioMuted(m_muted);
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        *error = QStringLiteral("the sending pipeline did not start");
        stop();
        return false;
    }
    return true;
}

bool MediaPeer::startReceiving(bool playAudio, QString* error)
{
    // hasAudioOutput() makes an element, so it must not run when GStreamer is unavailable. In that
    // case the value does not matter, as setUp() fails with the reason.
    m_playAudio = playAudio && (unavailableReason() || hasAudioOutput());
    if (!setUp("webrtcbin name=wb bundle-policy=max-bundle latency=100", error))
        return false;
    // The pipeline starts as a bare webrtcbin; its decoding branches are added by onPadAdded()
    // once the offer has been taken and media arrives.
    g_signal_connect_data(
        m_webrtc, "pad-added", G_CALLBACK(onPadAdded), hold(m_link), releaseClosure, GConnectFlags(0));
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        *error = QStringLiteral("the receiving pipeline did not start");
        stop();
        return false;
    }
    return true;
}

// For a publisher this is the server's answer and ends the negotiation; for a receiver it is the
// offer and sets off the answer, which comes back through localDescription(). Without a pipeline
// it does nothing.
void MediaPeer::setRemoteDescription(const QString& type, const QString& sdp)
{
    if (!m_webrtc)
        return;
    GstSDPMessage* message = nullptr;
    gst_sdp_message_new(&message);
    const QByteArray text = sdp.toUtf8();
    if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(text.constData()), guint(text.size()), message)
        != GST_SDP_OK) {
        // Freed here on failure only: further down the session description takes the message over
        // and frees it with itself.
        gst_sdp_message_free(message);
        emit failed(QStringLiteral("the remote description does not parse"));
        return;
    }
    // Any type other than "offer" is treated as an answer.
    const bool offer = type == QLatin1String("offer");
    GstWebRTCSessionDescription* description
        = gst_webrtc_session_description_new(offer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, message);
    // Stays null for an answer: nothing has to follow once webrtcbin has taken it.
    GstPromise* promise = nullptr;
    if (offer) {
        // Answered once webrtcbin has taken the offer.
        promise = gst_promise_new_with_change_func(
            [](GstPromise* p, gpointer d) {
                gst_promise_unref(p);
                Link& link = linkOf(d);
                GstPromise* answered = gst_promise_new_with_change_func(
                    [](GstPromise* a, gpointer d2) {
                        sendDescription(linkOf(d2), a, "answer", QStringLiteral("answer"));
                    },
                    hold(*static_cast<std::shared_ptr<Link>*>(d)), release);
                g_signal_emit_by_name(link.webrtc, "create-answer", nullptr, answered);
            },
            hold(m_link), release);
    }
    g_signal_emit_by_name(m_webrtc, "set-remote-description", description, promise);
    gst_webrtc_session_description_free(description);
}

// Mutes at the volume element, ahead of the Opus encoder, so the stream goes on with silence and
// needs no new negotiation. The wish is kept in m_muted for a pipeline that is started later.
void MediaPeer::setAudioMuted(bool muted)
{
    m_muted = muted;
    if (m_volume)
        g_object_set(m_volume, "mute", muted ? TRUE : FALSE, nullptr);
}

// Can be called repeatedly, and is also the way out of a failed start. The order matters: first
// cut the link, then remove the bus watch, then halt the pipeline, and release the references
// last.
void MediaPeer::stop()
{
    if (m_link) {
        // Waits for a post() in progress; later ones find no peer. The lock ends with this block,
        // before the pipeline is halted: halting waits for the streaming threads, and one of them
        // might be waiting in post() for this very mutex.
        std::lock_guard<std::mutex> lock(m_link->mutex);
        m_link->peer = nullptr;
    }
    if (!m_pipeline)
        return;
    if (m_busWatch)
        g_source_remove(m_busWatch);
    m_busWatch = 0;
    // Must precede the unrefs: it ends the streaming threads, and a pipeline may not be disposed
    // of while it runs.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    if (m_volume)
        gst_object_unref(m_volume);
    if (m_webrtc)
        gst_object_unref(m_webrtc);
    gst_object_unref(m_pipeline);
    m_volume = nullptr;
    m_webrtc = nullptr;
    m_pipeline = nullptr;
    m_link.reset();
}

} // namespace platform::media
