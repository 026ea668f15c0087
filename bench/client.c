// client PORT TARGET SECONDS PAGES [COOKIE]
//
// One browser that asks for the same page again and again, for SECONDS or for PAGES pages (0: no
// limit), on a new connection each time, and reads each answer to its end, which is when the server
// closes. It prints the pages answered and the seconds that they took. Any answer that is not "200"
// ends it with a failure. It stands in for wrk, which counts an answer that ends with the
// connection as a failed read and then opens a second connection for it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (double)time.tv_sec + (double)time.tv_nsec / 1e9;
}

static void fail(const char* what) {
    perror(what);
    exit(1);
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fputs("client PORT TARGET SECONDS PAGES [COOKIE]\n", stderr);
        return 2;
    }
    struct sockaddr_in server = {.sin_family = AF_INET, .sin_port = htons(atoi(argv[1]))};
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    char head[4096];
    const int length =
        snprintf(head, sizeof head,
                 "GET %s HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nUser-Agent: bench\r\n%s%s%s"
                 "Connection: close\r\n\r\n",
                 argv[2], argv[1], argc > 5 ? "Cookie: " : "", argc > 5 ? argv[5] : "",
                 argc > 5 ? "\r\n" : "");
    const double seconds = atof(argv[3]);
    const long limit = atol(argv[4]);
    static char answer[1 << 20];

    long pages = 0;
    const double start = now();
    double elapsed = 0;
    do {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) fail("socket");
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (connect(fd, (struct sockaddr*)&server, sizeof server) != 0) fail("connect");
        if (write(fd, head, (size_t)length) != length) fail("write");
        size_t received = 0;
        for (ssize_t got; (got = read(fd, answer + received, sizeof answer - received)) > 0;) {
            received += (size_t)got;
            if (received == sizeof answer) received = 16;  // only the status line is read
        }
        close(fd);
        if (received < 12 || memcmp(answer, "HTTP/1.1 200", 12) != 0) {
            fprintf(stderr, "page %ld: %.*s\n", pages + 1, (int)(received < 200 ? received : 200),
                    answer);
            return 1;
        }
        ++pages;
        elapsed = now() - start;
    } while (elapsed < seconds && pages != limit);
    printf("%ld %.6f\n", pages, elapsed);
    return 0;
}
