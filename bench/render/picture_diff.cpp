// How far two pictures of the same size differ: the mean and largest difference of a colour
// channel (0-255) and the share of pixels where some channel differs by more than 16. Used
// to check that a change to the renderer leaves the look as it was.
//
//   picture_diff A.png B.png [DIFF.png]   (DIFF.png: the differences, 4x brighter)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: picture_diff A.png B.png [DIFF.png]\n");
        return 2;
    }
    int w[2], h[2], n = 0;
    unsigned char* p[2];
    for (int i = 0; i < 2; ++i) {
        p[i] = stbi_load(argv[1 + i], &w[i], &h[i], &n, 3);
        if (!p[i]) {
            std::fprintf(stderr, "picture_diff: cannot read %s\n", argv[1 + i]);
            return 1;
        }
    }
    if (w[0] != w[1] || h[0] != h[1]) {
        std::fprintf(stderr, "picture_diff: sizes differ (%dx%d, %dx%d)\n", w[0], h[0], w[1], h[1]);
        return 1;
    }
    std::size_t pixels = static_cast<std::size_t>(w[0]) * static_cast<std::size_t>(h[0]), far = 0;
    double sum = 0;
    int largest = 0;
    std::vector<unsigned char> diff(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(p[0][i * 3 + c]) - int(p[1][i * 3 + c]));
            sum += d;
            worst = std::max(worst, d);
            diff[i * 3 + c] = static_cast<unsigned char>(std::min(255, d * 4));
        }
        largest = std::max(largest, worst);
        if (worst > 16) ++far;
    }
    std::printf("mean difference %.3f, largest %d, pixels off by more than 16: %.3f%%\n", sum / double(pixels * 3), largest,
                100.0 * double(far) / double(pixels));
    if (argc == 4 && !stbi_write_png(argv[3], w[0], h[0], 3, diff.data(), w[0] * 3)) {
        std::fprintf(stderr, "picture_diff: cannot write %s\n", argv[3]);
        return 1;
    }
    stbi_image_free(p[0]);
    stbi_image_free(p[1]);
    return 0;
}
