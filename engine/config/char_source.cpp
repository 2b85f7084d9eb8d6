/*
 * Passes on the stream's bytes; AtEnd turns true only after a read has failed, not at the last
 * byte.
 */
#include "engine/config/char_source.h"

#include "engine/files/stream.h"

int StreamCharSource::GetChar() {
    const int c = stream_.ReadByte();
    if (c < 0) {
        ended_ = true;
        return -1;
    }
    return c;
}
