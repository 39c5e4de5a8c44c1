/* GMime 3 as a peer of the message scanner: reads one message file, or every file below a
 * folder, and per message parses it, walks its parts and decodes each attachment to count its
 * bytes. Prints one summary line:
 *
 *   messages M attachments A decoded D input I
 *
 * The attachment rule, the same in python_peer.py: the walk descends into multiparts and into
 * enclosed messages (message/rfc822); every other part is a leaf, and a leaf is an attachment
 * when it has a file name (Content-Disposition filename or Content-Type name), or its
 * disposition is "attachment", or its type is neither text/plain nor text/html.
 *
 * Each file is read whole into memory and parsed from a memory stream over those bytes (GMime
 * then refers to part contents in that stream rather than copying them); decoding goes through
 * the part's data wrapper, which filters by the transfer encoding, into a null stream that
 * counts what it is given. GLib lists the folders, so no OS header is needed here. */
#include <gmime/gmime.h>
#include <stdio.h>
#include <string.h>

typedef struct {
    long messages;
    long attachments;
    long long decoded;
    long long input;
} Totals;

static gboolean is_attachment(GMimeObject* part) {
    const char* disposition = g_mime_object_get_disposition(part);
    GMimeContentType* type = g_mime_object_get_content_type(part);
    if (g_mime_part_get_filename(GMIME_PART(part)) != NULL)
        return TRUE;
    if (disposition != NULL && g_ascii_strcasecmp(disposition, "attachment") == 0)
        return TRUE;
    return !g_mime_content_type_is_type(type, "text", "plain") &&
           !g_mime_content_type_is_type(type, "text", "html");
}

static long long decoded_size(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    GMimeStream* counter;
    long long written;
    if (content == NULL)
        return 0;
    counter = g_mime_stream_null_new();
    g_mime_data_wrapper_write_to_stream(content, counter);
    written = (long long)GMIME_STREAM_NULL(counter)->written;
    g_object_unref(counter);
    return written;
}

static void visit(GMimeObject* parent, GMimeObject* part, gpointer data) {
    Totals* totals = data;
    (void)parent;
    if (GMIME_IS_MESSAGE_PART(part)) {
        GMimeMessage* enclosed = g_mime_message_part_get_message(GMIME_MESSAGE_PART(part));
        if (enclosed != NULL)
            g_mime_message_foreach(enclosed, visit, totals);
    } else if (GMIME_IS_PART(part) && is_attachment(part)) {
        totals->attachments++;
        totals->decoded += decoded_size(GMIME_PART(part));
    }
}

static gboolean scan_file(const char* path, Totals* totals) {
    gchar* bytes;
    gsize length;
    GError* error = NULL;
    GMimeStream* stream;
    GMimeParser* parser;
    GMimeMessage* message;
    if (!g_file_get_contents(path, &bytes, &length, &error)) {
        fprintf(stderr, "gmime_peer: %s\n", error->message);
        g_error_free(error);
        return FALSE;
    }
    /* The stream takes the bytes over and frees them with itself. */
    stream = g_mime_stream_mem_new_with_byte_array(g_byte_array_new_take((guint8*)bytes, length));
    parser = g_mime_parser_new_with_stream(stream);
    message = g_mime_parser_construct_message(parser, NULL);
    totals->messages++;
    totals->input += (long long)length;
    if (message != NULL) {
        g_mime_message_foreach(message, visit, totals);
        g_object_unref(message);
    } else {
        fprintf(stderr, "gmime_peer: %s: not a message\n", path);
    }
    g_object_unref(parser);
    g_object_unref(stream);
    return message != NULL;
}

static int compare_names(gconstpointer a, gconstpointer b) {
    return strcmp(*(const char* const*)a, *(const char* const*)b);
}

/* Every regular file below the folder, names in byte order, subfolders where they sort. */
static gboolean scan_path(const char* path, Totals* totals) {
    GDir* folder;
    GPtrArray* names;
    const char* name;
    gboolean ok = TRUE;
    guint i;
    if (!g_file_test(path, G_FILE_TEST_IS_DIR))
        return scan_file(path, totals);
    folder = g_dir_open(path, 0, NULL);
    if (folder == NULL) {
        fprintf(stderr, "gmime_peer: cannot list %s\n", path);
        return FALSE;
    }
    names = g_ptr_array_new_with_free_func(g_free);
    while ((name = g_dir_read_name(folder)) != NULL)
        g_ptr_array_add(names, g_strdup(name));
    g_dir_close(folder);
    g_ptr_array_sort(names, compare_names);
    for (i = 0; i < names->len; i++) {
        gchar* child = g_build_filename(path, (const char*)g_ptr_array_index(names, i), NULL);
        ok = scan_path(child, totals) && ok;
        g_free(child);
    }
    g_ptr_array_free(names, TRUE);
    return ok;
}

int main(int argc, char** argv) {
    Totals totals = {0, 0, 0, 0};
    gboolean ok;
    if (argc != 2) {
        fprintf(stderr, "usage: gmime_peer FILE|FOLDER\n");
        return 2;
    }
    g_mime_init();
    ok = scan_path(argv[1], &totals);
    g_mime_shutdown();
    printf("messages %ld attachments %ld decoded %lld input %lld\n", totals.messages,
           totals.attachments, totals.decoded, totals.input);
    return ok ? 0 : 1;
}
