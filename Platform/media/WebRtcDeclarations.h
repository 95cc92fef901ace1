#pragma once

// The few declarations of GStreamer's WebRTC library and of libnice that the media engine uses. Their
// development packages pull OpenCV (the plugins' -dev) and GTK (libnice's -dev), hundreds of
// megabytes, for a handful of names; the engine links the runtime libraries by their file names.

#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <netinet/in.h>
#include <sys/socket.h>

extern "C" {

typedef enum {
    GST_WEBRTC_SDP_TYPE_OFFER = 1,
    GST_WEBRTC_SDP_TYPE_PRANSWER = 2,
    GST_WEBRTC_SDP_TYPE_ANSWER = 3,
    GST_WEBRTC_SDP_TYPE_ROLLBACK = 4,
} GstWebRTCSDPType;

typedef struct _GstWebRTCSessionDescription {
    GstWebRTCSDPType type;
    GstSDPMessage* sdp;
} GstWebRTCSessionDescription;

GType gst_webrtc_session_description_get_type(void);
GstWebRTCSessionDescription* gst_webrtc_session_description_new(GstWebRTCSDPType type, GstSDPMessage* sdp);
void gst_webrtc_session_description_free(GstWebRTCSessionDescription* desc);

// GstWebRTCRTPTransceiverDirection
enum { GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY = 2, GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY = 3 };

typedef struct _NiceAgent NiceAgent;
typedef struct _NiceAddress {
    union {
        struct sockaddr addr;
        struct sockaddr_in ip4;
        struct sockaddr_in6 ip6;
    } s;
} NiceAddress;

gboolean nice_address_set_from_string(NiceAddress* addr, const gchar* str);
gboolean nice_agent_add_local_address(NiceAgent* agent, NiceAddress* addr);
}
