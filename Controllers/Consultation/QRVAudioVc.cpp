#include "Controllers/Consultation/QRVAudioVc.h"
