/* The tracing engine's flat interface: an RGBA8 bitmap in, an SVG document out.
 * Every string handed out is owned by the caller until passed to nookly_free_string. */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Traces `width` x `height` RGBA8 pixels (row-major, read only). Returns the SVG document as a
 * NUL-terminated UTF-8 string, or NULL on failure; then, when `error_out` is not NULL, a new
 * NUL-terminated error text is stored through it (on success it is left untouched).
 * `mode`: 1 polygon, 2 pixel, any other value spline. `binary_mode`: nonzero traces the pixels
 * whose red is below 128 in black; zero traces the colours. `path_precision`: 0 = shortest
 * exact numbers, otherwise the number of decimals. Thresholds are in whole degrees. */
char *nookly_trace(const uint8_t *rgba, size_t width, size_t height, size_t filter_speckle,
                   int32_t color_precision, int32_t corner_threshold, int32_t splice_threshold,
                   uint32_t path_precision, double segment_length, uint8_t mode, bool binary_mode,
                   char **error_out);

/* Releases a string returned by nookly_trace or stored through its `error_out`; NULL is ignored. */
void nookly_free_string(char *s);

#ifdef __cplusplus
}
#endif
