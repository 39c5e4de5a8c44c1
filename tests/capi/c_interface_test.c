/* The C interface from C (C11): every function on its main path and on its error paths. Built
 * by every compiler the library is proven with (gcc and clang on Linux, MinGW's gcc and clang in
 * Microsoft's mode for Windows), so it uses nothing but the C standard library.
 *
 * Mimes.ini must lie beside the library, as it does in the build. */
#include <zuattach/zuattach_c.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifndef ZU_EXPECTED_VERSION
/* A build can define the version it expects from outside. With this default, the second version
   check in test_version_and_results compares with the same string as the first. */
#define ZU_EXPECTED_VERSION ZU_VERSION_STRING
#endif

/* Both counters run across the whole program: CHECK and expect_result raise the first, fail the
   second. main prints them and turns the failures into the exit status. */
static int g_checks;
static int g_failures;

/* A failure is counted and printed but does not end the test, so the code after a failed check
   still runs and must cope with results that were not set. */
static void fail(const char* file, int line, const char* what) {
    ++g_failures;
    fprintf(stderr, "%s:%d: failed: %s\n", file, line, what);
}

/* zu_result_name gives NULL for a code it does not know, CALLERS_CODE for one, and NULL must not
   reach the %s of snprintf. */
static const char* name_of(zu_result result) {
    const char* name = zu_result_name(result);
    return name != NULL ? name : "(a code of no name)";
}

/* The do-while makes the macro one statement, so it can stand in an if without braces. The
   condition is evaluated once, and its source text becomes the message. */
#define CHECK(condition)                          \
    do {                                          \
        ++g_checks;                               \
        if (!(condition)) {                       \
            fail(__FILE__, __LINE__, #condition); \
        }                                         \
    } while (0)

/* Counts a check of `call`'s result against `expected`; the message is made here, once, so
 * that no function of the test has a frame large enough to need the stack probes of a C
 * runtime library. */
static void expect_result(const char* file, int line, const char* call, const char* expected_text,
                          zu_result expected, zu_result actual) {
    /* A long call text is cut by snprintf at 511 characters, so the buffer holds whatever the
       macro puts into it. */
    char what[512];
    ++g_checks;
    if (actual != expected) {
        /* The code goes through uint32_t first: a failure is negative, and where long has 64 bits
           a direct cast would print sixteen digits, FFFFFFFF80070057 in place of 80070057. */
        snprintf(what, sizeof what, "%s gave %s (0x%08lX), not %s", call, name_of(actual),
                 (unsigned long)(uint32_t)actual, expected_text);
        fail(file, line, what);
    }
}

/* The call must give the code `expected`. */
#define EXPECT(expected, call) \
    expect_result(__FILE__, __LINE__, #call, #expected, (expected), (call))

/* The null test guards strcmp and makes a missing text an ordinary failure. `actual` is evaluated
   twice when it is not null, so it should have no side effect that matters when repeated;
   record_tag, often passed here, merely looks its value up again. */
#define CHECK_TEXT(expected, actual) CHECK((actual) != NULL && strcmp((expected), (actual)) == 0)

/* A message with a body text and two attachments: report.pdf in base64 (part 2) and notes.txt,
 * whose content holds a NUL byte (part 3). */
static const char kMessage[] =
    "From: a@example.org\r\n"
    "Subject: Quarterly report\r\n"
    "Message-ID: <m1@example.org>\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
    "\r\n"
    "--b1\r\n"
    "Content-Type: text/plain\r\n"
    "\r\n"
    "Body text.\r\n"
    "--b1\r\n"
    "Content-Type: application/pdf; name=\"report.pdf\"\r\n"
    "Content-Disposition: attachment; filename=\"report.pdf\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "SGVsbG8sIFBERiE=\r\n"
    "--b1\r\n"
    "Content-Type: text/plain; name=\"notes.txt\"\r\n"
    "Content-Disposition: attachment; filename=\"notes.txt\"\r\n"
    "\r\n"
    "two\0lines\r\n"
    "here\r\n"
    "--b1--\r\n";
/* Taken with sizeof because the message holds a NUL byte, at which strlen would stop. The 1 taken
   off is the terminator that the compiler adds to the literal. */
static const size_t kMessageLength = sizeof kMessage - 1;
static const char kNotes[] = "two\0lines\r\nhere";
/* 15 bytes: "two", the NUL, "lines", CR LF and "here". The line break before the closing boundary
   belongs to the boundary, so it is not part of the content. */
static const size_t kNotesLength = sizeof kNotes - 1;

/* A code of the caller's own, which the library hands back as it stands. */
#define CALLERS_CODE ((zu_result)0x8004FF01u)

/* Checks the version text and, for each code of the table, that it has its expected name and a
   message. Codes that the library does not define must give NULL for both, whether they are
   failures or positive values. */
static void test_version_and_results(void) {
    static const struct {
        zu_result code;
        const char* name;
    } names[] = {
        {ZU_S_OK, "S_OK"},
        {ZU_INPLACE_S_TRUNCATED, "INPLACE_S_TRUNCATED"},
        {ZU_E_NOTIMPL, "E_NOTIMPL"},
        {ZU_E_POINTER, "E_POINTER"},
        {ZU_E_FAIL, "E_FAIL"},
        {ZU_E_UNEXPECTED, "E_UNEXPECTED"},
        {ZU_E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {ZU_E_INVALIDARG, "E_INVALIDARG"},
        {ZU_TYPE_E_BUFFERTOOSMALL, "TYPE_E_BUFFERTOOSMALL"},
        {ZU_TYPE_E_UNSUPFORMAT, "TYPE_E_UNSUPFORMAT"},
        {ZU_TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND"},
        {ZU_TYPE_E_NAMECONFLICT, "TYPE_E_NAMECONFLICT"},
        {ZU_TYPE_E_DUPLICATEID, "TYPE_E_DUPLICATEID"},
        {ZU_NTE_BAD_VER, "NTE_BAD_VER"},
        {ZU_E_TAGBLOCKLINEBREAK, "ZU_E_TAGBLOCKLINEBREAK"},
        {ZU_E_MIMEINFOTOOSMALL, "ZU_E_MIMEINFOTOOSMALL"},
        {ZU_E_INVALIDDATA, "ZU_E_INVALIDDATA"},
    };
    size_t i;
    CHECK_TEXT(ZU_VERSION_STRING, zu_version());
    CHECK_TEXT(ZU_EXPECTED_VERSION, zu_version());
    /* The codes keep their HRESULT values, negative for failures. */
    CHECK(ZU_E_INVALIDARG < 0 && (uint32_t)ZU_E_INVALIDARG == 0x80070057u);
    /* A success that is not zero: callers that test for failure must look at the sign, not compare
       with ZU_S_OK. */
    CHECK(ZU_INPLACE_S_TRUNCATED > 0);
    for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
        const char* message = zu_result_message(names[i].code);
        CHECK_TEXT(names[i].name, zu_result_name(names[i].code));
        /* The length is tested before the last character is read, so an empty message fails the
           check without an index below zero. Each message must be a sentence that ends with a full
           stop. */
        CHECK(message != NULL && strlen(message) > 4 && message[strlen(message) - 1] == '.');
    }
    CHECK(zu_result_name(CALLERS_CODE) == NULL);
    CHECK(zu_result_message(CALLERS_CODE) == NULL);
    CHECK(zu_result_name(1) == NULL);
    zu_free(NULL);
}

/* Takes one list through its uses by name, by walking, by copying and by id, so the steps depend
   on each other: the counts and the walk order follow from what the earlier lines stored or
   removed. The null handles come last. */
static void test_tag_lists(void) {
    zu_tag_list* list = NULL;
    zu_tag_list* copy = NULL;
    const char* name = NULL;
    const char* value = NULL;
    /* Starts at 7 so that the check for 0 below shows that the call wrote the count, not that it
       left the variable alone. */
    uint32_t count = 7;
    int32_t number = 0;
    uint32_t unsigned_number = 0;

    EXPECT(ZU_E_POINTER, zu_tag_list_create(NULL));
    EXPECT(ZU_S_OK, zu_tag_list_create(&list));
    CHECK(list != NULL);
    EXPECT(ZU_S_OK, zu_tag_list_count(list, &count));
    CHECK(count == 0);

    /* By name: names in byte order, upper case first; a second set replaces. */
    EXPECT(ZU_S_OK, zu_tag_list_set(list, "b", "2"));
    EXPECT(ZU_S_OK, zu_tag_list_set(list, "a", "old"));
    EXPECT(ZU_S_OK, zu_tag_list_set(list, "a", "1"));
    EXPECT(ZU_S_OK, zu_tag_list_set(list, "C", "3"));
    EXPECT(ZU_S_OK, zu_tag_list_get(list, "a", &value));
    CHECK_TEXT("1", value);
    /* Names are compared with their case: "a" is in the list, "A" is not. */
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_tag_list_get(list, "A", &value));
    EXPECT(ZU_E_POINTER, zu_tag_list_get(list, NULL, &value));
    EXPECT(ZU_E_POINTER, zu_tag_list_set(list, "x", NULL));
    EXPECT(ZU_S_OK, zu_tag_list_count(list, &count));
    /* Four sets, but "a" was set twice and the set without a value stored nothing, which leaves C,
       a and b. */
    CHECK(count == 3);
    EXPECT(ZU_S_OK, zu_tag_list_next(list, &name, &value));
    CHECK_TEXT("C", name);
    EXPECT(ZU_S_OK, zu_tag_list_next(list, &name, &value));
    CHECK_TEXT("a", name);
    EXPECT(ZU_S_OK, zu_tag_list_next(list, &name, &value));
    CHECK_TEXT("b", name);
    CHECK_TEXT("2", value);
    /* The end of the walk is E_FAIL, and it stays there until a reset puts the cursor back in
       front of the first tag. */
    EXPECT(ZU_E_FAIL, zu_tag_list_next(list, &name, &value));
    EXPECT(ZU_S_OK, zu_tag_list_reset(list));
    EXPECT(ZU_S_OK, zu_tag_list_next(list, &name, &value));
    CHECK_TEXT("C", name);
    EXPECT(ZU_E_POINTER, zu_tag_list_next(list, NULL, &value));

    /* A copy is its own. */
    EXPECT(ZU_E_POINTER, zu_tag_list_copy(list, NULL));
    EXPECT(ZU_S_OK, zu_tag_list_copy(list, &copy));
    /* Removed after the copy was made: the list loses the tag, and a second removal finds nothing,
       while the copy still answers "3". */
    EXPECT(ZU_S_OK, zu_tag_list_remove(list, "C"));
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_tag_list_remove(list, "C"));
    EXPECT(ZU_S_OK, zu_tag_list_get(copy, "C", &value));
    CHECK_TEXT("3", value);

    /* By id, through the name table, and numbers as decimal text read leniently. */
    EXPECT(ZU_E_UNEXPECTED, zu_tag_list_get_by_id(list, 5, &value));
    /* An id is an alias of a name. Once 5 is bound to "Size", what is stored by id 5 can be read
       by that name, as the lines below do. Ids may be negative, and an id without a binding is
       E_UNEXPECTED. */
    EXPECT(ZU_S_OK, zu_tag_list_bind(list, 5, "Size"));
    EXPECT(ZU_S_OK, zu_tag_list_bind(list, -9, "Date"));
    EXPECT(ZU_E_POINTER, zu_tag_list_bind(list, 6, NULL));
    EXPECT(ZU_S_OK, zu_tag_list_set_int(list, 5, -42));
    EXPECT(ZU_S_OK, zu_tag_list_get(list, "Size", &value));
    CHECK_TEXT("-42", value);
    EXPECT(ZU_S_OK, zu_tag_list_get_int(list, 5, &number));
    CHECK(number == -42);
    /* 4000000000 is above the largest int32_t, 2147483647, so it comes back whole only if the
       unsigned pair of calls does not pass it through a signed number. */
    EXPECT(ZU_S_OK, zu_tag_list_set_uint(list, -9, 4000000000u));
    EXPECT(ZU_S_OK, zu_tag_list_get_uint(list, -9, &unsigned_number));
    CHECK(unsigned_number == 4000000000u);
    /* The number is read past the leading blanks and ends at the first character that is not a
       digit, which gives 17. The stored text is not changed by reading it as a number. */
    EXPECT(ZU_S_OK, zu_tag_list_set_by_id(list, 5, "  17 MB"));
    EXPECT(ZU_S_OK, zu_tag_list_get_int(list, 5, &number));
    CHECK(number == 17);
    EXPECT(ZU_S_OK, zu_tag_list_get_by_id(list, 5, &value));
    CHECK_TEXT("  17 MB", value);
    /* Without a digit the number keeps what it held, and the call succeeds. */
    EXPECT(ZU_S_OK, zu_tag_list_set_by_id(list, 5, "many"));
    /* A value that cannot be mistaken for a result: it is still 99 after the call, which shows
       that the variable was not written. A caller that needs a default can set it beforehand in
       the same way. */
    number = 99;
    EXPECT(ZU_S_OK, zu_tag_list_get_int(list, 5, &number));
    CHECK(number == 99);
    EXPECT(ZU_E_POINTER, zu_tag_list_get_int(list, 5, NULL));
    EXPECT(ZU_E_POINTER, zu_tag_list_get_uint(list, 5, NULL));
    /* Removing by id takes away the tag but keeps the binding, so the next lookup reports a
       missing element. After the bindings are dropped the same id gives E_UNEXPECTED instead. */
    EXPECT(ZU_S_OK, zu_tag_list_remove_by_id(list, 5));
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_tag_list_get_by_id(list, 5, &value));
    EXPECT(ZU_S_OK, zu_tag_list_unbind_all(list));
    EXPECT(ZU_E_UNEXPECTED, zu_tag_list_set_by_id(list, 5, "x"));
    EXPECT(ZU_E_UNEXPECTED, zu_tag_list_remove_by_id(list, 5));

    /* The list still holds a, b and Date at this point: dropping the bindings removed no tag. */
    EXPECT(ZU_S_OK, zu_tag_list_clear(list));
    EXPECT(ZU_S_OK, zu_tag_list_count(list, &count));
    CHECK(count == 0);
    EXPECT(ZU_E_POINTER, zu_tag_list_count(list, NULL));

    /* A null handle is a null pointer argument of the class. */
    EXPECT(ZU_E_POINTER, zu_tag_list_copy(NULL, &copy));
    EXPECT(ZU_E_POINTER, zu_tag_list_set(NULL, "a", "b"));
    EXPECT(ZU_E_POINTER, zu_tag_list_get(NULL, "a", &value));
    EXPECT(ZU_E_POINTER, zu_tag_list_remove(NULL, "a"));
    EXPECT(ZU_E_POINTER, zu_tag_list_count(NULL, &count));
    EXPECT(ZU_E_POINTER, zu_tag_list_clear(NULL));
    EXPECT(ZU_E_POINTER, zu_tag_list_reset(NULL));
    EXPECT(ZU_E_POINTER, zu_tag_list_next(NULL, &name, &value));
    EXPECT(ZU_E_POINTER, zu_tag_list_bind(NULL, 1, "a"));
    EXPECT(ZU_E_POINTER, zu_tag_list_unbind_all(NULL));
    EXPECT(ZU_E_POINTER, zu_tag_list_set_by_id(NULL, 1, "a"));
    EXPECT(ZU_E_POINTER, zu_tag_list_get_by_id(NULL, 1, &value));
    EXPECT(ZU_E_POINTER, zu_tag_list_remove_by_id(NULL, 1));
    EXPECT(ZU_E_POINTER, zu_tag_list_set_int(NULL, 1, 1));
    EXPECT(ZU_E_POINTER, zu_tag_list_set_uint(NULL, 1, 1));
    EXPECT(ZU_E_POINTER, zu_tag_list_get_int(NULL, 1, &number));
    EXPECT(ZU_E_POINTER, zu_tag_list_get_uint(NULL, 1, &unsigned_number));
    /* The copy and the list are separate objects, each freed once. Freeing NULL is allowed, so
       cleanup code needs no test of its own. */
    zu_tag_list_free(copy);
    zu_tag_list_free(list);
    zu_tag_list_free(NULL);
}

/* A record with an attachment id and a display name. */
static zu_record* make_record(const char* id, const char* name) {
    /* The caller owns the record and frees it with zu_record_free. If the creation fails, the null
       handle makes the two sets fail as well, with E_POINTER, so nothing is read through it. */
    zu_record* record = NULL;
    EXPECT(ZU_S_OK, zu_record_create(&record));
    EXPECT(ZU_S_OK, zu_record_set_tag(record, ZU_TAG_CONTENT_ID, id));
    EXPECT(ZU_S_OK, zu_record_set_tag(record, ZU_TAG_DISPLAY_NAME, name));
    return record;
}

/* Works on one record: size and date through their typed calls, then the same data as tags, then a
   copy that must not follow later changes of the original. */
static void test_records(void) {
    zu_record* record = make_record("c1", "a.txt");
    zu_record* copy = NULL;
    const char* name = NULL;
    const char* value = NULL;
    uint32_t count = 0;
    int32_t size = 0;
    uint32_t date = 0;

    EXPECT(ZU_E_POINTER, zu_record_create(NULL));
    EXPECT(ZU_S_OK, zu_record_set_size(record, 1234));
    /* Above 2147483647, so a date kept as a signed 32-bit number would not come back as it was
       given. */
    EXPECT(ZU_S_OK, zu_record_set_date(record, 3000000000u));
    EXPECT(ZU_S_OK, zu_record_get_size(record, &size));
    CHECK(size == 1234);
    EXPECT(ZU_S_OK, zu_record_get_date(record, &date));
    CHECK(date == 3000000000u);
    /* The size is an ordinary tag whose value is decimal text, so it is counted, walked, copied
       and removed as the other tags are. */
    EXPECT(ZU_S_OK, zu_record_get_tag(record, ZU_TAG_SIZE, &value));
    CHECK_TEXT("1234", value);
    EXPECT(ZU_S_OK, zu_record_tag_count(record, &count));
    /* The id and the display name from make_record, and the size and date set above. */
    CHECK(count == 4);
    EXPECT(ZU_S_OK, zu_record_next_tag(record, &name, &value));
    CHECK_TEXT(ZU_TAG_DISPLAY_NAME, name);
    CHECK_TEXT("a.txt", value);
    EXPECT(ZU_S_OK, zu_record_reset_tags(record));
    EXPECT(ZU_S_OK, zu_record_next_tag(record, &name, &value));
    CHECK_TEXT(ZU_TAG_DISPLAY_NAME, name);

    EXPECT(ZU_S_OK, zu_record_copy(record, &copy));
    EXPECT(ZU_S_OK, zu_record_remove_tag(record, ZU_TAG_SIZE));
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_record_remove_tag(record, ZU_TAG_SIZE));
    /* A missing size is reported as a missing element and not as a size of 0, so a caller can tell
       an empty attachment from one of unknown size. */
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_record_get_size(record, &size));
    EXPECT(ZU_S_OK, zu_record_get_size(copy, &size));
    EXPECT(ZU_S_OK, zu_record_clear_tags(record));
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_record_get_tag(record, ZU_TAG_CONTENT_ID, &value));
    /* The clear leaves nothing to walk, so the first step already reports the end. */
    EXPECT(ZU_E_FAIL, zu_record_next_tag(record, &name, &value));
    EXPECT(ZU_E_POINTER, zu_record_get_size(copy, NULL));
    EXPECT(ZU_E_POINTER, zu_record_get_date(copy, NULL));

    EXPECT(ZU_E_POINTER, zu_record_copy(NULL, &copy));
    EXPECT(ZU_E_POINTER, zu_record_set_tag(NULL, "a", "b"));
    EXPECT(ZU_E_POINTER, zu_record_get_tag(NULL, "a", &value));
    EXPECT(ZU_E_POINTER, zu_record_remove_tag(NULL, "a"));
    EXPECT(ZU_E_POINTER, zu_record_tag_count(NULL, &count));
    EXPECT(ZU_E_POINTER, zu_record_clear_tags(NULL));
    EXPECT(ZU_E_POINTER, zu_record_reset_tags(NULL));
    EXPECT(ZU_E_POINTER, zu_record_next_tag(NULL, &name, &value));
    EXPECT(ZU_E_POINTER, zu_record_get_size(NULL, &size));
    EXPECT(ZU_E_POINTER, zu_record_set_size(NULL, 1));
    EXPECT(ZU_E_POINTER, zu_record_get_date(NULL, &date));
    EXPECT(ZU_E_POINTER, zu_record_set_date(NULL, 1));
    zu_record_free(copy);
    zu_record_free(record);
    zu_record_free(NULL);
}

/* A list with the message id m1 and the records c1 / a.txt and c2 / b.doc. */
static zu_list* make_list(void) {
    /* The caller owns the list. Many tests below rely on its exact content: two records in this
       order, distinct ids, and a message id, without which no tag string can be written. */
    zu_list* list = NULL;
    zu_record* first = make_record("c1", "a.txt");
    zu_record* second = make_record("c2", "b.doc");
    /* Neither of the indexes expected below, so a call that leaves it alone is noticed. */
    uint32_t index = 9;
    EXPECT(ZU_S_OK, zu_list_create(&list));
    EXPECT(ZU_S_OK, zu_list_set_tag(list, ZU_TAG_MESSAGE_ID, "m1"));
    EXPECT(ZU_S_OK, zu_list_add_record(list, first, &index));
    CHECK(index == 0);
    EXPECT(ZU_S_OK, zu_list_add_record(list, second, &index));
    CHECK(index == 1);
    /* The list took copies when the records were added, so freeing the originals here leaves its
       own records intact. */
    zu_record_free(first);
    zu_record_free(second);
    return list;
}

/* The value of the tag `name` of the record at `index`, or NULL. */
static const char* record_tag(zu_list* list, uint32_t index, const char* name) {
    /* The record found here belongs to the list and the text to the record, so neither is freed.
       An index out of range and a tag that is not there both end as NULL; a test that must tell
       them apart has to call the functions itself. */
    zu_record* record = NULL;
    const char* value = NULL;
    if (zu_list_record(list, index, &record) != ZU_S_OK ||
        zu_record_get_tag(record, name, &value) != ZU_S_OK) {
        return NULL;
    }
    return value;
}

/* Follows one list through adding, walking, removing and merging. The list goes from two records
   to three and back to two before the merge, which works on a copy so that the list can be checked
   as unchanged afterwards. */
static void test_lists(void) {
    zu_list* list = make_list();
    zu_list* other = NULL;
    zu_list* copy = NULL;
    zu_record* record = NULL;
    zu_record* lone = make_record("c9", "z.txt");
    const char* name = NULL;
    const char* value = NULL;
    uint32_t count = 0;

    EXPECT(ZU_E_POINTER, zu_list_create(NULL));
    EXPECT(ZU_S_OK, zu_list_record_count(list, &count));
    CHECK(count == 2);
    CHECK_TEXT("b.doc", record_tag(list, 1, ZU_TAG_DISPLAY_NAME));
    /* One past the end: the two records have the indexes 0 and 1. */
    EXPECT(ZU_E_INVALIDARG, zu_list_record(list, 2, &record));
    EXPECT(ZU_E_POINTER, zu_list_record(list, 0, NULL));
    /* The index of the new record may be left unasked. The list now holds c1, c2 and c9, which is
       why the walk below takes three steps before it ends. */
    EXPECT(ZU_S_OK, zu_list_add_record(list, lone, NULL));

    /* A record handed out belongs to the list: changing it changes the list. */
    EXPECT(ZU_S_OK, zu_list_record(list, 0, &record));
    /* The record is changed through the handle, and record_tag then fetches it from the list
       again, which shows that the handle stands for the list's own record and not for a copy. */
    EXPECT(ZU_S_OK, zu_record_set_tag(record, ZU_TAG_LOCAL_NAME, "a (2).txt"));
    CHECK_TEXT("a (2).txt", record_tag(list, 0, ZU_TAG_LOCAL_NAME));

    EXPECT(ZU_S_OK, zu_list_next_record(list, &record));
    EXPECT(ZU_S_OK, zu_record_get_tag(record, ZU_TAG_CONTENT_ID, &value));
    CHECK_TEXT("c1", value);
    EXPECT(ZU_S_OK, zu_list_next_record(list, &record));
    EXPECT(ZU_S_OK, zu_list_next_record(list, &record));
    EXPECT(ZU_E_FAIL, zu_list_next_record(list, &record));
    EXPECT(ZU_S_OK, zu_list_reset_records(list));
    EXPECT(ZU_S_OK, zu_list_next_record(list, &record));
    EXPECT(ZU_E_POINTER, zu_list_next_record(list, NULL));
    /* Takes out c9 again, the record at index 2. The same index is out of range right afterwards,
       as two records are left. */
    EXPECT(ZU_S_OK, zu_list_remove_record(list, 2));
    EXPECT(ZU_E_INVALIDARG, zu_list_remove_record(list, 2));

    /* List tags. */
    EXPECT(ZU_S_OK, zu_list_set_tag(list, ZU_TAG_REFERENCE_ID_IMAP4, "i1"));
    EXPECT(ZU_S_OK, zu_list_get_tag(list, ZU_TAG_MESSAGE_ID, &value));
    CHECK_TEXT("m1", value);
    EXPECT(ZU_S_OK, zu_list_tag_count(list, &count));
    CHECK(count == 2);
    EXPECT(ZU_S_OK, zu_list_next_tag(list, &name, &value));
    CHECK_TEXT(ZU_TAG_MESSAGE_ID, name);
    EXPECT(ZU_S_OK, zu_list_next_tag(list, &name, &value));
    CHECK_TEXT(ZU_TAG_REFERENCE_ID_IMAP4, name);
    EXPECT(ZU_E_FAIL, zu_list_next_tag(list, &name, &value));
    /* The tags and the records of a list have walks of their own, each with its own reset. */
    EXPECT(ZU_S_OK, zu_list_reset_tags(list));
    EXPECT(ZU_S_OK, zu_list_next_tag(list, &name, &value));
    EXPECT(ZU_S_OK, zu_list_remove_tag(list, ZU_TAG_REFERENCE_ID_IMAP4));
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_list_get_tag(list, ZU_TAG_REFERENCE_ID_IMAP4, &value));

    /* Merge: b.doc pairs with the other list's, a.txt has no partner there, x.pdf is added. */
    EXPECT(ZU_S_OK, zu_list_create(&other));
    /* The variable pointed at a record owned by the list until now, so overwriting it loses
       nothing. From here it holds a record of the test's own, which has to be freed. */
    record = make_record("o2", "b.doc");
    EXPECT(ZU_S_OK, zu_list_add_record(other, record, NULL));
    zu_record_free(record);
    record = make_record("o3", "x.pdf");
    EXPECT(ZU_S_OK, zu_list_add_record(other, record, NULL));
    zu_record_free(record);
    EXPECT(ZU_S_OK, zu_list_copy(list, &copy));
    /* The other list's ids arrive under the link tag. b.doc is in both lists, so record 1 gets
       X-Link "o2". x.pdf is only in the other list and is appended as record 2 with X-Link "o3".
       a.txt has no partner and gets no link. That makes two records and one added, three in all. */
    EXPECT(ZU_S_OK, zu_list_merge(copy, other, "X-Link"));
    EXPECT(ZU_S_OK, zu_list_record_count(copy, &count));
    CHECK(count == 3);
    CHECK(record_tag(copy, 0, "X-Link") == NULL);
    CHECK_TEXT("o2", record_tag(copy, 1, "X-Link"));
    CHECK_TEXT("o3", record_tag(copy, 2, "X-Link"));
    /* An added record does not take over the other list's id as its own Content-ID; the id is
       found under the link tag alone. */
    CHECK(record_tag(copy, 2, ZU_TAG_CONTENT_ID) == NULL);
    /* The copy was made before the merge: the list itself is unchanged. */
    EXPECT(ZU_S_OK, zu_list_record_count(list, &count));
    CHECK(count == 2);
    /* A null second list is E_INVALIDARG, but a null first list, the handle itself, is E_POINTER,
       as checked further down. */
    EXPECT(ZU_E_INVALIDARG, zu_list_merge(copy, NULL, "X-Link"));

    /* Records and list tags are cleared separately: emptying the one leaves the other for the call
       that follows. */
    EXPECT(ZU_S_OK, zu_list_clear_records(copy));
    EXPECT(ZU_S_OK, zu_list_record_count(copy, &count));
    CHECK(count == 0);
    EXPECT(ZU_S_OK, zu_list_clear_tags(copy));
    EXPECT(ZU_S_OK, zu_list_tag_count(copy, &count));
    CHECK(count == 0);
    EXPECT(ZU_E_POINTER, zu_list_record_count(copy, NULL));

    EXPECT(ZU_E_POINTER, zu_list_copy(NULL, &copy));
    EXPECT(ZU_E_POINTER, zu_list_set_tag(NULL, "a", "b"));
    EXPECT(ZU_E_POINTER, zu_list_get_tag(NULL, "a", &value));
    EXPECT(ZU_E_POINTER, zu_list_remove_tag(NULL, "a"));
    EXPECT(ZU_E_POINTER, zu_list_tag_count(NULL, &count));
    EXPECT(ZU_E_POINTER, zu_list_clear_tags(NULL));
    EXPECT(ZU_E_POINTER, zu_list_reset_tags(NULL));
    EXPECT(ZU_E_POINTER, zu_list_next_tag(NULL, &name, &value));
    EXPECT(ZU_E_POINTER, zu_list_add_record(NULL, lone, NULL));
    /* A null record is answered like a null handle, with E_POINTER. */
    EXPECT(ZU_E_POINTER, zu_list_add_record(list, NULL, NULL));
    EXPECT(ZU_E_POINTER, zu_list_record(NULL, 0, &record));
    EXPECT(ZU_E_POINTER, zu_list_record_count(NULL, &count));
    EXPECT(ZU_E_POINTER, zu_list_remove_record(NULL, 0));
    EXPECT(ZU_E_POINTER, zu_list_clear_records(NULL));
    EXPECT(ZU_E_POINTER, zu_list_reset_records(NULL));
    EXPECT(ZU_E_POINTER, zu_list_next_record(NULL, &record));
    EXPECT(ZU_E_POINTER, zu_list_merge(NULL, other, "X-Link"));
    zu_record_free(lone);
    zu_list_free(copy);
    zu_list_free(other);
    zu_list_free(list);
    zu_list_free(NULL);
}

/* Writes a list as a tag string behind a body text, reads it back into another list, and then
   checks the refusals. The expected block starts and ends with a space, and both belong to it. */
static void test_tag_string(void) {
    static const char kTagString[] = " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ";
    zu_list* list = make_list();
    zu_list* read = NULL;
    /* Points at a literal so that a call that forgets to set its result is noticed. It must not be
       passed to zu_free; the successful write below replaces it with memory that must be. */
    char* text = (char*)"stale";
    size_t length = 99;
    char* rest = NULL;
    size_t rest_length = 0;

    CHECK_TEXT("<<ZUBEGIN>>", zu_tag_string_begin_marker());
    CHECK_TEXT("<<ZUEND>>", zu_tag_string_end_marker());

    EXPECT(ZU_S_OK, zu_tag_string_write(list, "Body", &text, &length));
    /* The length counts the body and the block without the terminating NUL: 4 for "Body" and then
       the block. */
    CHECK(text != NULL && length == 4 + strlen(kTagString));
    CHECK(text != NULL && strncmp(text, "Body", 4) == 0 && strcmp(text + 4, kTagString) == 0);

    EXPECT(ZU_S_OK, zu_list_create(&read));
    /* The reading splits the text: the block fills the list, and what stood in front of it comes
       back as a text of its own. Both texts are freed by the caller. */
    EXPECT(ZU_S_OK, zu_tag_string_read(text, read, &rest, &rest_length));
    CHECK_TEXT("Body", rest);
    CHECK(rest_length == 4);
    CHECK_TEXT("b.doc", record_tag(read, 1, ZU_TAG_DISPLAY_NAME));
    zu_free(rest);
    zu_free(text);
    /* Without the rest, and a second block read into the same list. */
    EXPECT(ZU_S_OK, zu_tag_string_write(list, NULL, &text, NULL));
    /* Without a body the result is the block alone. The length may be left unasked, since the text
       is terminated. */
    CHECK_TEXT(kTagString, text);
    EXPECT(ZU_S_OK, zu_tag_string_read(text, read, NULL, NULL));
    zu_free(text);

    /* Set to a stale value again, because the check after the failing read must find NULL and 0
       put there by the call. */
    rest = (char*)"stale";
    EXPECT(ZU_TYPE_E_UNSUPFORMAT, zu_tag_string_read("no block", read, &rest, &rest_length));
    CHECK(rest == NULL && rest_length == 0);
    EXPECT(ZU_E_TAGBLOCKLINEBREAK,
           zu_tag_string_read("<<ZUBEGIN>> <<c::a\n>> <<ZUEND>>", read, &rest, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_tag_string_read(NULL, read, &rest, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_tag_string_read(kTagString, NULL, &rest, NULL));

    /* A list without Message-ID has no tag string. */
    EXPECT(ZU_S_OK, zu_list_remove_tag(list, ZU_TAG_MESSAGE_ID));
    text = (char*)"stale";
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_tag_string_write(list, "Body", &text, &length));
    /* A failed write clears both results as well, so freeing the text after a failure does no
       harm. */
    CHECK(text == NULL && length == 0);
    EXPECT(ZU_E_INVALIDARG, zu_tag_string_write(NULL, "Body", &text, &length));
    EXPECT(ZU_E_INVALIDARG, zu_tag_string_write(list, "Body", NULL, &length));
    zu_list_free(read);
    zu_list_free(list);
}

/* The lookup callback of a length-prefixed encoder: a table of its own. */
static int g_lookups;
/* Knows one extension, "zz", and has a different answer for each other case, so that the test can
   tell from the encoder's result which way was taken: a value, a success without one, a failure
   code of the caller's own, or ZU_E_NOTIMPL for other kinds of lookup. */
static zu_result ZU_CALL lookup_table(void* context, int32_t kind, const char* key,
                                      const char** value) {
    /* Counted so that the test can prove at its end that each lookup asked the callback once. */
    ++g_lookups;
    /* The context given at the creation of the encoder must arrive here unchanged; the test passes
       the address of the counter. */
    CHECK(context == &g_lookups);
    if (kind == ZU_MIME_TYPE_OF_EXTENSION && strcmp(key, "zz") == 0) {
        *value = "application/x-zz";
        /* The value is a literal of static storage. The text that the caller of zu_encoder_lookup
           receives is a different one, which it frees with zu_free. */
        return ZU_S_OK;
    }
    if (kind == ZU_MIME_TYPE_OF_EXTENSION && strcmp(key, "nothing") == 0) {
        return ZU_S_OK; /* a success without a value counts as a key without one */
    }
    return kind == ZU_MIME_TYPE_OF_EXTENSION ? CALLERS_CODE : ZU_E_NOTIMPL;
}

/* Runs the MIME encoder over the two records of make_list: encoding and decoding, the Format
   operations, truncation, validation and the Mimes.ini lookups. `text` and `formatted` are reused
   from step to step, so each successful call is followed by its zu_free before the variable is set
   again. */
static void test_mime_encoder(void) {
    zu_encoder* mime = NULL;
    zu_list* list = make_list();
    zu_list* decoded = NULL;
    zu_record* record = make_record("c1", "a.txt");
    zu_record* decoded_record = NULL;
    char* text = NULL;
    size_t length = 0;
    char* formatted = NULL;
    size_t formatted_length = 0;
    uint32_t count = 0;

    EXPECT(ZU_E_INVALIDARG, zu_encoder_create_mime(NULL));
    EXPECT(ZU_S_OK, zu_encoder_create_mime(&mime));

    /* A list to MIME text and back. */
    EXPECT(ZU_S_OK, zu_encoder_encode_list(mime, list, &text, &length));
    /* MIME text holds no NUL, so the reported length and strlen must agree. The null test comes
       first because strlen would read through the pointer. */
    CHECK(text != NULL && strlen(text) == length && strstr(text, "Message-ID: m1\r\n") != NULL);
    EXPECT(ZU_S_OK, zu_list_create(&decoded));
    EXPECT(ZU_S_OK, zu_encoder_decode_list(mime, text, length, decoded));
    EXPECT(ZU_S_OK, zu_list_record_count(decoded, &count));
    CHECK(count == 2);
    CHECK_TEXT("c2", record_tag(decoded, 1, ZU_TAG_CONTENT_ID));

    /* The Format operations on that text: sorted, in list order, the hash tag. */
    EXPECT(ZU_S_OK, zu_encoder_format_for_tif(mime, text, length, &formatted, &formatted_length));
    CHECK_TEXT("a.txt,b.doc", formatted);
    /* Five characters for each name and one for the comma. */
    CHECK(formatted_length == 11);
    zu_free(formatted);
    EXPECT(ZU_S_OK, zu_encoder_format_for_display(mime, text, length, &formatted, NULL));
    CHECK_TEXT("a.txt,b.doc", formatted);
    zu_free(formatted);
    EXPECT(ZU_TYPE_E_UNSUPFORMAT,
           zu_encoder_format_formatted_text(mime, text, length, &formatted, NULL));
    /* The list has no content hash yet, so there is nothing to format. The same call succeeds
       below, once the tag is set and the list has been encoded anew. */
    CHECK(formatted == NULL);
    /* Truncation drops the records from the end: below a limit of 0 nothing is left. */
    EXPECT(ZU_S_OK, zu_encoder_truncate(mime, (uint32_t)length, text, length, &formatted,
                                        &formatted_length));
    /* A limit equal to the length still fits, so nothing is dropped. */
    CHECK(formatted_length == length);
    zu_free(formatted);
    EXPECT(ZU_S_OK, zu_encoder_truncate(mime, 0, text, length, &formatted, &formatted_length));
    /* Success with an empty text, not with NULL: the result is still memory of the caller's and is
       freed. */
    CHECK_TEXT("", formatted);
    zu_free(formatted);
    zu_free(text);

    EXPECT(ZU_S_OK, zu_list_set_tag(list, "X-ZU-Content-Hash", "h1"));
    /* The earlier text does not follow changes of the list; the new tag appears only in a new
       encoding. */
    EXPECT(ZU_S_OK, zu_encoder_encode_list(mime, list, &text, &length));
    EXPECT(ZU_S_OK, zu_encoder_format_formatted_text(mime, text, length, &formatted, NULL));
    CHECK_TEXT("h1", formatted);
    zu_free(formatted);
    zu_free(text);

    /* A record. */
    EXPECT(ZU_S_OK, zu_encoder_encode_record(mime, record, &text, &length));
    CHECK(text != NULL && strstr(text, "Content-ID: c1\r\n") != NULL);
    EXPECT(ZU_S_OK, zu_record_create(&decoded_record));
    EXPECT(ZU_S_OK, zu_encoder_decode_record(mime, text, length, decoded_record));
    EXPECT(ZU_S_OK, zu_record_tag_count(decoded_record, &count));
    /* Exactly the two tags that make_record set come back. */
    CHECK(count == 2);
    zu_free(text);

    /* Validation and the encoder's refusals: nothing is handed out then. */
    EXPECT(ZU_S_OK, zu_encoder_validate_list(mime, list));
    EXPECT(ZU_S_OK, zu_encoder_validate_record(mime, record));
    /* The list accepts a second record with the id c1; the repetition is found only when the list
       is validated or encoded. */
    EXPECT(ZU_S_OK, zu_list_add_record(list, record, NULL));
    EXPECT(ZU_TYPE_E_DUPLICATEID, zu_encoder_validate_list(mime, list));
    text = (char*)"stale";
    length = 5;
    EXPECT(ZU_TYPE_E_DUPLICATEID, zu_encoder_encode_list(mime, list, &text, &length));
    /* A refusal overwrites both results, so neither the stale pointer nor the 5 remains for a
       caller to use by mistake. */
    CHECK(text == NULL && length == 0);
    /* A line break in a value would end the header field in the middle, so the encode refuses it. */
    EXPECT(ZU_S_OK, zu_record_set_tag(record, "X-Bad", "line\nbreak"));
    EXPECT(ZU_E_INVALIDDATA, zu_encoder_encode_record(mime, record, &text, &length));
    EXPECT(ZU_S_OK, zu_record_remove_tag(record, ZU_TAG_CONTENT_ID));
    /* X-Bad is still in the record here, yet the answer is the one for the missing id. */
    EXPECT(ZU_TYPE_E_UNSUPFORMAT, zu_encoder_validate_record(mime, record));

    /* The Mimes.ini lookups, by their named kinds. */
    EXPECT(ZU_S_OK, zu_encoder_lookup(mime, ZU_MIME_TYPE_OF_EXTENSION, "pdf", &text, &length));
    CHECK_TEXT("application/pdf", text);
    CHECK(length == 15);
    zu_free(text);
    EXPECT(ZU_S_OK,
           zu_encoder_lookup(mime, ZU_EXTENSION_OF_MIME_TYPE, "application/pdf", &text, NULL));
    /* The extension comes back with its dot, although the lookup the other way was given "pdf"
       without one. */
    CHECK_TEXT(".pdf", text);
    zu_free(text);
    EXPECT(ZU_E_FAIL,
           zu_encoder_lookup(mime, ZU_MIME_TYPE_OF_EXTENSION, "no-such-ext", &text, NULL));
    /* An unknown kind of lookup is E_UNEXPECTED, in contrast to a known kind whose key has no
       entry, which is E_FAIL. */
    EXPECT(ZU_E_UNEXPECTED, zu_encoder_lookup(mime, 3, "pdf", &text, NULL));
    {
        /* The test runs beside the library's own Mimes.ini, which the build puts there. */
        int32_t found = 0;
        EXPECT(ZU_S_OK, zu_mimes_ini_path(&text, &length, &found));
        /* "Mimes.ini" has nine characters. Asking for more than nine before the subtraction keeps
           the pointer inside the text and also demands a directory in front of the name. */
        CHECK(found == 1 && length > 9 && strcmp(text + length - 9, "Mimes.ini") == 0);
        zu_free(text);
        EXPECT(ZU_S_OK, zu_mimes_ini_path(&text, NULL, NULL));
        zu_free(text);
        EXPECT(ZU_E_INVALIDARG, zu_mimes_ini_path(NULL, &length, &found));
        /* It was 1 after the first call, so the 0 was written by the failing one. */
        CHECK(found == 0);
    }

    /* Null arguments of an encoder function are E_INVALIDARG. */
    EXPECT(ZU_E_INVALIDARG, zu_encoder_encode_list(NULL, list, &text, &length));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_encode_list(mime, NULL, &text, &length));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_encode_list(mime, list, NULL, &length));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_encode_record(mime, NULL, &text, &length));
    /* A null text is refused here together with a length that claims three bytes behind it. */
    EXPECT(ZU_E_INVALIDARG, zu_encoder_decode_list(mime, NULL, 3, decoded));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_decode_list(mime, "x", 1, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_decode_record(NULL, "x", 1, decoded_record));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_validate_list(NULL, list));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_validate_list(mime, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_validate_record(NULL, record));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_format_for_tif(mime, NULL, 2, &text, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_format_for_display(NULL, "x", 1, &text, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_format_formatted_text(mime, "x", 1, NULL, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_truncate(NULL, 1, "x", 1, &text, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_lookup(mime, ZU_MIME_TYPE_OF_EXTENSION, NULL, &text, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_encoder_lookup(NULL, ZU_MIME_TYPE_OF_EXTENSION, "pdf", &text, NULL));
    zu_record_free(decoded_record);
    zu_record_free(record);
    zu_list_free(decoded);
    zu_list_free(list);
    zu_encoder_free(mime);
    zu_encoder_free(NULL);
}

/* Runs the length-prefixed encoder with and without a lookup callback. The block reads 001 for the
   version, 002 for the number of tags, then each name and value behind its length in three digits:
   019Content-Description, 005a.txt, 010Content-ID, 002c1. */
static void test_length_prefixed_encoder(void) {
    static const char kRecordBlock[] = "001002019Content-Description005a.txt010Content-ID002c1";
    zu_encoder* encoder = NULL;
    zu_encoder* with_table = NULL;
    zu_record* record = make_record("c1", "a.txt");
    zu_record* decoded = NULL;
    zu_list* list = make_list();
    zu_list* decoded_list = NULL;
    char* text = NULL;
    size_t length = 0;
    uint32_t count = 0;

    EXPECT(ZU_E_INVALIDARG, zu_encoder_create_length_prefixed(NULL, NULL, NULL));
    /* The callback is optional; the result pointer is not, as the line before shows. */
    EXPECT(ZU_S_OK, zu_encoder_create_length_prefixed(NULL, NULL, &encoder));
    EXPECT(ZU_S_OK, zu_encoder_encode_record(encoder, record, &text, &length));
    CHECK_TEXT(kRecordBlock, text);
    CHECK(length == sizeof kRecordBlock - 1);
    zu_free(text);
    EXPECT(ZU_S_OK, zu_record_create(&decoded));
    EXPECT(ZU_S_OK,
           zu_encoder_decode_record(encoder, kRecordBlock, sizeof kRecordBlock - 1, decoded));
    {
        const char* value = NULL;
        EXPECT(ZU_S_OK, zu_record_get_tag(decoded, ZU_TAG_CONTENT_ID, &value));
        CHECK_TEXT("c1", value);
    }
    /* The first three digits are 002, a version that is not read. The block in the next line has
       the right version but announces nine tags and ends there, which is a matter of format and
       gets another code. */
    EXPECT(ZU_NTE_BAD_VER, zu_encoder_decode_record(encoder, "002000", 6, decoded));
    EXPECT(ZU_TYPE_E_UNSUPFORMAT, zu_encoder_decode_record(encoder, "001009", 6, decoded));

    EXPECT(ZU_S_OK, zu_encoder_encode_list(encoder, list, &text, &length));
    EXPECT(ZU_S_OK, zu_list_create(&decoded_list));
    EXPECT(ZU_S_OK, zu_encoder_decode_list(encoder, text, length, decoded_list));
    EXPECT(ZU_S_OK, zu_list_record_count(decoded_list, &count));
    CHECK(count == 2);
    CHECK_TEXT("c2", record_tag(decoded_list, 1, ZU_TAG_CONTENT_ID));
    {
        const char* value = NULL;
        EXPECT(ZU_S_OK, zu_list_get_tag(decoded_list, ZU_TAG_MESSAGE_ID, &value));
        CHECK_TEXT("m1", value);
    }
    /* The list Format operations read the length-prefixed form; truncation leaves it whole. */
    {
        char* formatted = NULL;
        size_t formatted_length = 0;
        EXPECT(ZU_S_OK, zu_encoder_format_for_tif(encoder, text, length, &formatted, NULL));
        CHECK_TEXT("a.txt,b.doc", formatted);
        zu_free(formatted);
        /* The limit of 10 is well below the length, but the text comes back complete and the call
           succeeds, so a caller cannot count on the result keeping to the limit in this form. */
        EXPECT(ZU_S_OK,
               zu_encoder_truncate(encoder, 10, text, length, &formatted, &formatted_length));
        CHECK_TEXT(text, formatted);
        CHECK(formatted_length == length);
        zu_free(formatted);
    }
    zu_free(text);
    /* A record without attachment id cannot be encoded; every list can. */
    EXPECT(ZU_S_OK, zu_record_remove_tag(record, ZU_TAG_CONTENT_ID));
    EXPECT(ZU_TYPE_E_UNSUPFORMAT, zu_encoder_encode_record(encoder, record, &text, &length));
    EXPECT(ZU_TYPE_E_UNSUPFORMAT, zu_encoder_validate_record(encoder, record));
    EXPECT(ZU_S_OK, zu_encoder_validate_list(encoder, list));

    /* Without a callback the lookups read Mimes.ini, as the MIME encoder's do. */
    EXPECT(ZU_S_OK, zu_encoder_lookup(encoder, ZU_MIME_TYPE_OF_EXTENSION, ".pdf", &text, NULL));
    /* Here the key was ".pdf" and in the MIME test "pdf": the dot makes no difference to the
       answer. */
    CHECK_TEXT("application/pdf", text);
    zu_free(text);

    /* With one they ask it, and hand its failures on. */
    EXPECT(ZU_S_OK, zu_encoder_create_length_prefixed(lookup_table, &g_lookups, &with_table));
    EXPECT(ZU_S_OK, zu_encoder_lookup(with_table, ZU_MIME_TYPE_OF_EXTENSION, "zz", &text, &length));
    CHECK_TEXT("application/x-zz", text);
    CHECK(length == 16);
    zu_free(text);
    /* "pdf" has an entry in Mimes.ini, but the callback's failure is the answer: with a callback
       there is no falling back to the file. The code is passed on as it stands, and the results
       are cleared. */
    EXPECT(CALLERS_CODE,
           zu_encoder_lookup(with_table, ZU_MIME_TYPE_OF_EXTENSION, "pdf", &text, &length));
    CHECK(text == NULL && length == 0);
    EXPECT(ZU_E_NOTIMPL,
           zu_encoder_lookup(with_table, ZU_EXTENSION_OF_MIME_TYPE, "a/b", &text, NULL));
    EXPECT(ZU_E_FAIL,
           zu_encoder_lookup(with_table, ZU_MIME_TYPE_OF_EXTENSION, "nothing", &text, NULL));
    /* One call each for "zz", "pdf", "a/b" and "nothing". The counter is not reset, so this holds
       as long as the test runs once in the program. */
    CHECK(g_lookups == 4);
    zu_encoder_free(with_table);
    zu_encoder_free(encoder);
    zu_list_free(decoded_list);
    zu_list_free(list);
    zu_record_free(decoded);
    zu_record_free(record);
}

/* Converts a tag string to MIME and back without a list in between, and expects the same bytes at
   the end, outer spaces included. */
static void test_conversions(void) {
    static const char kTagString[] = " <<ZUBEGIN>> <<UID:m1>><<c1::a.txt>><<c2::b.doc>> <<ZUEND>> ";
    char* mime = NULL;
    size_t mime_length = 0;
    char* tags = NULL;
    size_t tags_length = 0;

    EXPECT(ZU_S_OK, zu_tags_to_mime(kTagString, &mime, &mime_length));
    CHECK(mime != NULL && strlen(mime) == mime_length &&
          strstr(mime, "Content-Description: b.doc\r\n") != NULL);
    EXPECT(ZU_S_OK, zu_mime_to_tags(mime, &tags, &tags_length));
    CHECK_TEXT(kTagString, tags);
    CHECK(tags_length == sizeof kTagString - 1);
    zu_free(tags);
    zu_free(mime);

    EXPECT(ZU_TYPE_E_UNSUPFORMAT, zu_tags_to_mime("no block", &mime, &mime_length));
    /* The pointer still held the address freed above, so the check proves that the failing call
       replaced it. */
    CHECK(mime == NULL && mime_length == 0);
    /* A header without Message-ID has no tag string, as in test_tag_string. A null MIME text gives
       E_FAIL in the next check, while the other null arguments here give E_INVALIDARG. */
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND,
           zu_mime_to_tags("MIME-Version: 1.0\r\n\r\n", &tags, &tags_length));
    EXPECT(ZU_E_FAIL, zu_mime_to_tags(NULL, &tags, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_mime_to_tags("x", NULL, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_tags_to_mime(NULL, &mime, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_tags_to_mime(kTagString, NULL, NULL));
}

/* Faults gathered by a list fault sink, their texts copied. */
struct Faults {
    /* The structures as they were handed over, pointers included. The tests compare the texts in
       the arrays below, and look at a pointer here only to see whether it was NULL. */
    zu_list_fault fault[4];
    char tag[4][32];
    char value[4][32];
    /* Counts each call of the sink, also those past the four slots, so an unexpected number of
       faults shows up in the checks. */
    int count;
    int32_t answer; /* what the sink returns */
};

/* NULL becomes an empty text, which lets CHECK_FAULT compare with "". strncpy writes no terminator
   when the source fills the space, so the last byte is set by hand: with 32 bytes at most 31
   characters are kept. */
static void copy_text(char* target, size_t size, const char* text) {
    target[0] = '\0';
    if (text != NULL) {
        strncpy(target, text, size - 1);
        target[size - 1] = '\0';
    }
}

static int32_t ZU_CALL gather_fault(void* context, const zu_list_fault* fault) {
    struct Faults* faults = (struct Faults*)context;
    if (faults->count < 4) {
        faults->fault[faults->count] = *fault;
        copy_text(faults->tag[faults->count], sizeof faults->tag[0], fault->tag);
        copy_text(faults->value[faults->count], sizeof faults->value[0], fault->value);
    }
    ++faults->count;
    return faults->answer;
}

/* The faults of `list` under `rule`, gathered by a sink that answers `answer`. */
static void faults_of(zu_list* list, int32_t rule, int32_t answer, struct Faults* faults) {
    /* Cleared before the answer is set, as the clearing would wipe it out. The result is ZU_S_OK
       whether or not faults are found, and also when the sink asks to stop. */
    memset(faults, 0, sizeof *faults);
    faults->answer = answer;
    EXPECT(ZU_S_OK, zu_list_faults(list, rule, gather_fault, faults));
}

/* The parameters end in an underscore so that they do not replace the member names: a parameter
   called `code` would also be put in for the member after `fault_->`. The index is evaluated
   several times and should be a plain constant. */
#define CHECK_FAULT(faults, i, code_, kind_, record_, other_, tag_, value_, number_)             \
    do {                                                                                         \
        const zu_list_fault* fault_ = &(faults).fault[i];                                        \
        CHECK(fault_->code == (code_) && fault_->kind == (kind_));                               \
        CHECK(fault_->record == (record_) && fault_->other_record == (other_));                  \
        CHECK(strcmp((faults).tag[i], (tag_)) == 0 && strcmp((faults).value[i], (value_)) == 0); \
        CHECK(fault_->number == (number_));                                                      \
    } while (0)

/* Builds up a list step by step and lets each rule report on it. After the two additions the
   records are 0 with c1, 1 with c2, 2 with c1 again and 3 with c4 and no display name; the record
   numbers in the checks refer to this. */
static void test_list_faults(void) {
    zu_list* list = make_list();
    zu_record* record = make_record("c1", "c.txt");
    struct Faults faults;
    char long_value[1001];

    /* A valid list has no fault under any rule. */
    faults_of(list, ZU_LIST_RULE_VALIDATION, ZU_LIST_FAULTS_GO_ON, &faults);
    CHECK(faults.count == 0);
    faults_of(list, ZU_LIST_RULE_TAG_STRING, ZU_LIST_FAULTS_GO_ON, &faults);
    CHECK(faults.count == 0);

    /* A repeated id, then a record without display name: both, record by record. */
    EXPECT(ZU_S_OK, zu_list_add_record(list, record, NULL));
    /* The same record is changed and added again. Record 2 in the list is a copy and keeps its id
       and display name. */
    EXPECT(ZU_S_OK, zu_record_remove_tag(record, ZU_TAG_DISPLAY_NAME));
    EXPECT(ZU_S_OK, zu_record_set_tag(record, ZU_TAG_CONTENT_ID, "c4"));
    EXPECT(ZU_S_OK, zu_list_add_record(list, record, NULL));
    faults_of(list, ZU_LIST_RULE_VALIDATION, ZU_LIST_FAULTS_GO_ON, &faults);
    CHECK(faults.count == 2);
    /* The fault is reported at the later record, 2, and names the earlier one with the same id, 0,
       as the other. Where no second record is involved, the other is -1. */
    CHECK_FAULT(faults, 0, ZU_TYPE_E_DUPLICATEID, ZU_LIST_FAULT_TAG_REPEATED, 2, 0,
                ZU_TAG_CONTENT_ID, "c1", 0u);
    CHECK_FAULT(faults, 1, ZU_TYPE_E_UNSUPFORMAT, ZU_LIST_FAULT_TAG_MISSING, 3, -1,
                ZU_TAG_DISPLAY_NAME, "", 0u);
    /* The first fault is the one the operation answers with; a sink may stop there. */
    {
        zu_encoder* mime = NULL;
        EXPECT(ZU_S_OK, zu_encoder_create_mime(&mime));
        EXPECT(ZU_TYPE_E_DUPLICATEID, zu_encoder_validate_list(mime, list));
        zu_encoder_free(mime);
    }
    faults_of(list, ZU_LIST_RULE_VALIDATION, ZU_LIST_FAULTS_STOP, &faults);
    CHECK(faults.count == 1);
    /* The MIME encode adds what cannot be a header field, before the validation's faults. */
    EXPECT(ZU_S_OK, zu_list_set_tag(list, "X Bad", "v"));
    faults_of(list, ZU_LIST_RULE_MIME, ZU_LIST_FAULTS_GO_ON, &faults);
    CHECK(faults.count == 3);
    /* A record of -1 stands for the list itself. The name "X Bad" cannot be a field name because
       of its space. */
    CHECK_FAULT(faults, 0, ZU_E_INVALIDDATA, ZU_LIST_FAULT_NOT_FIELD_NAME, -1, -1, "X Bad", "v",
                0u);
    CHECK_FAULT(faults, 1, ZU_TYPE_E_DUPLICATEID, ZU_LIST_FAULT_TAG_REPEATED, 2, 0,
                ZU_TAG_CONTENT_ID, "c1", 0u);
    CHECK_FAULT(faults, 2, ZU_TYPE_E_UNSUPFORMAT, ZU_LIST_FAULT_TAG_MISSING, 3, -1,
                ZU_TAG_DISPLAY_NAME, "", 0u);
    /* The length-prefixed form counts bytes and ignores repeats. */
    memset(long_value, 'v', 1000);
    long_value[1000] = '\0';
    EXPECT(ZU_S_OK, zu_list_set_tag(list, "X Bad", long_value));
    faults_of(list, ZU_LIST_RULE_LENGTH_PREFIXED, ZU_LIST_FAULTS_GO_ON, &faults);
    CHECK(faults.count == 2);
    /* Compared by hand and not with CHECK_FAULT, because the gathered value is cut to 31
       characters. The number tells the length found, 1000. */
    CHECK(faults.fault[0].code == ZU_TYPE_E_UNSUPFORMAT &&
          faults.fault[0].kind == ZU_LIST_FAULT_VALUE_TOO_LONG && faults.fault[0].record == -1 &&
          faults.fault[0].number == 1000u);
    CHECK_TEXT("X Bad", faults.tag[0]);
    CHECK_FAULT(faults, 1, ZU_TYPE_E_UNSUPFORMAT, ZU_LIST_FAULT_TAG_MISSING, 3, -1,
                ZU_TAG_DISPLAY_NAME, "", 0u);
    /* The tag string needs the message id. */
    EXPECT(ZU_S_OK, zu_list_remove_tag(list, ZU_TAG_MESSAGE_ID));
    faults_of(list, ZU_LIST_RULE_TAG_STRING, ZU_LIST_FAULTS_GO_ON, &faults);
    CHECK(faults.count == 2);
    CHECK_FAULT(faults, 0, ZU_TYPE_E_ELEMENTNOTFOUND, ZU_LIST_FAULT_TAG_MISSING, -1, -1,
                ZU_TAG_MESSAGE_ID, "", 0u);
    /* The gathered text is "" for a null value as well as for an empty one; the pointer shows that
       there was no value. */
    CHECK(faults.fault[0].value == NULL);

    memset(&faults, 0, sizeof faults);
    EXPECT(ZU_E_INVALIDARG, zu_list_faults(list, 0, gather_fault, &faults));
    EXPECT(ZU_E_INVALIDARG, zu_list_faults(list, 5, gather_fault, &faults));
    EXPECT(ZU_E_INVALIDARG, zu_list_faults(list, ZU_LIST_RULE_MIME, NULL, &faults));
    EXPECT(ZU_E_INVALIDARG, zu_list_faults(NULL, ZU_LIST_RULE_MIME, gather_fault, &faults));
    /* Refused arguments are found before the walk begins, so the sink was not called. */
    CHECK(faults.count == 0);
    zu_record_free(record);
    zu_list_free(list);
}

/* Content gathered by the scan's callbacks, per record. */
struct Gathered {
    /* Room for two records, as many as kMessage has attachments. The whole structure must be
       zeroed before a scan, as the lengths are added to and the part texts rely on their last byte
       being 0. */
    char content[2][64];
    size_t length[2];
    char parts[2][8];
    /* The number of the record being read, counted from 1; `gather` writes to the slot one below
       it. It is set by open_record, or by gather_one where there is no opener. */
    int opened;
    zu_result sink_answer;   /* what the sink returns */
    zu_result opener_answer; /* what the opener returns */
};

/* Content may arrive in pieces, so each is appended behind what the slot already holds. `opened`
   must be at least 1 by then, or the index would be -1. */
static zu_result ZU_CALL gather(void* context, const char* data, size_t length) {
    struct Gathered* gathered = (struct Gathered*)context;
    size_t* have = &gathered->length[gathered->opened - 1];
    CHECK(length > 0);
    /* A piece that does not fit is left out whole. The length then stays short, and the comparison
       in the test fails instead of the memory being overrun. */
    if (*have + length <= sizeof gathered->content[0]) {
        memcpy(gathered->content[gathered->opened - 1] + *have, data, length);
        *have += length;
    }
    return gathered->sink_answer;
}

/* Called for each attachment before its content. The sink comes in as NULL, and leaving it so
   means that the content of this record is not wanted. */
static zu_result ZU_CALL open_record(void* context, uint32_t index, const char* part,
                                     zu_content_sink* sink, void** sink_context) {
    struct Gathered* gathered = (struct Gathered*)context;
    CHECK(*sink == NULL);
    /* The arrays have two slots, so a third attachment is refused before it is used as an index. */
    if (index >= 2) {
        return ZU_E_FAIL;
    }
    gathered->opened = (int)index + 1;
    strncpy(gathered->parts[index], part, sizeof gathered->parts[index] - 1);
    /* The first record's content is passed over, the second's gathered. */
    if (index == 1) {
        *sink = gather;
        *sink_context = gathered;
    }
    return gathered->opener_answer;
}

/* Content of one attachment, read by part path. */
static zu_result ZU_CALL gather_one(void* context, const char* data, size_t length) {
    /* Reading a single part has no opener to choose the slot, so the first one is chosen here on
       each call before `gather` uses it. */
    struct Gathered* gathered = (struct Gathered*)context;
    gathered->opened = 1;
    return gather(context, data, length);
}

/* Scans kMessage for its records, for hashes and for content, then reads single parts and makes
   local names. Each use of `gathered` starts with a memset, because lengths and answers of the run
   before would otherwise carry over. */
static void test_scanner(void) {
    zu_list* list = NULL;
    struct Gathered gathered;
    char* name = NULL;
    size_t length = 0;
    uint32_t count = 0;

    EXPECT(ZU_S_OK, zu_list_create(&list));
    EXPECT(ZU_S_OK, zu_scan(kMessage, kMessageLength, 0, list));
    EXPECT(ZU_S_OK, zu_list_record_count(list, &count));
    CHECK(count == 2);
    /* The body text is part 1 and gets no record, so the first record has the part path 2. */
    CHECK_TEXT("2", record_tag(list, 0, ZU_TAG_PART));
    CHECK_TEXT("report.pdf", record_tag(list, 0, ZU_TAG_DISPLAY_NAME));
    CHECK_TEXT("application/pdf", record_tag(list, 0, ZU_TAG_CONTENT_TYPE));
    /* Sixteen base64 characters with one "=" decode to 12 - 1 = 11 bytes: the size is that of the
       decoded content. */
    CHECK_TEXT("11", record_tag(list, 0, ZU_TAG_SIZE));
    CHECK_TEXT("attachment", record_tag(list, 0, ZU_TAG_DISPOSITION));
    /* The message gives this attachment no Content-ID, so one is made from its part path. */
    CHECK_TEXT("zu-part-2", record_tag(list, 0, ZU_TAG_CONTENT_ID));
    CHECK_TEXT("notes.txt", record_tag(list, 1, ZU_TAG_LOCAL_NAME));
    /* The NUL and the line break inside the content count too, as in kNotesLength. */
    CHECK_TEXT("15", record_tag(list, 1, ZU_TAG_SIZE));
    CHECK(record_tag(list, 0, ZU_TAG_CONTENT_HASH) == NULL);
    {
        const char* value = NULL;
        EXPECT(ZU_S_OK, zu_list_get_tag(list, ZU_TAG_SUBJECT, &value));
        CHECK_TEXT("Quarterly report", value);
        EXPECT(ZU_S_OK, zu_list_get_tag(list, ZU_TAG_MESSAGE_ID, &value));
        CHECK_TEXT("<m1@example.org>", value);
    }
    zu_list_free(list);

    EXPECT(ZU_S_OK, zu_list_create(&list));
    EXPECT(ZU_S_OK, zu_scan(kMessage, kMessageLength, ZU_SCAN_CONTENT_HASHES, list));
    CHECK_TEXT("e21fc8bc54a9e118ba076002544a1d20ca18d9e6df08ac308d89ce63de7d445b",
               record_tag(list, 0, ZU_TAG_CONTENT_HASH));
    CHECK_TEXT("8d1a6ecb1a4ab89323896bbcb8b5074f234acb76a5d0d48f082093a89c43d87a",
               record_tag(list, 1, ZU_TAG_CONTENT_HASH));
    /* 4 is not an option the scan knows, and it is refused instead of being ignored. */
    EXPECT(ZU_E_INVALIDARG, zu_scan(kMessage, kMessageLength, 4, list));
    EXPECT(ZU_E_INVALIDARG, zu_scan(NULL, 3, 0, list));
    EXPECT(ZU_E_INVALIDARG, zu_scan(kMessage, kMessageLength, 0, NULL));
    /* Nothing is no message with no attachments. */
    EXPECT(ZU_S_OK, zu_scan(NULL, 0, ZU_SCAN_ENCLOSED_MESSAGES, list));
    zu_list_free(list);

    /* The content in the same pass: the opener chooses a sink per record. */
    memset(&gathered, 0, sizeof gathered);
    EXPECT(ZU_S_OK, zu_list_create(&list));
    EXPECT(ZU_S_OK,
           zu_scan_with_content(kMessage, kMessageLength, 0, list, open_record, &gathered));
    /* The opener stores the index plus 1, so 2 means that the second attachment was reached last. */
    CHECK(gathered.opened == 2);
    CHECK_TEXT("2", gathered.parts[0]);
    CHECK_TEXT("3", gathered.parts[1]);
    CHECK(gathered.length[0] == 0);
    /* Compared with memcmp, as a text comparison would end at the NUL after "two". */
    CHECK(gathered.length[1] == kNotesLength &&
          memcmp(gathered.content[1], kNotes, kNotesLength) == 0);
    EXPECT(ZU_S_OK, zu_list_record_count(list, &count));
    CHECK(count == 2);
    zu_list_free(list);

    /* A callback's own failure stops the scan, is returned, and leaves the list as it was. */
    memset(&gathered, 0, sizeof gathered);
    /* The first record has no sink, so the failure comes with the content of the second. The list
       must be empty all the same: the record already passed is not left behind in it. */
    gathered.sink_answer = CALLERS_CODE;
    EXPECT(ZU_S_OK, zu_list_create(&list));
    EXPECT(CALLERS_CODE,
           zu_scan_with_content(kMessage, kMessageLength, 0, list, open_record, &gathered));
    EXPECT(ZU_S_OK, zu_list_record_count(list, &count));
    CHECK(count == 0);
    memset(&gathered, 0, sizeof gathered);
    gathered.opener_answer = CALLERS_CODE;
    EXPECT(CALLERS_CODE,
           zu_scan_with_content(kMessage, kMessageLength, 0, list, open_record, &gathered));
    /* The opener fails at the first attachment, and the second is not opened any more. */
    CHECK(gathered.opened == 1);
    EXPECT(ZU_E_INVALIDARG, zu_scan_with_content(kMessage, kMessageLength, 0, list, NULL, NULL));
    EXPECT(ZU_E_INVALIDARG,
           zu_scan_with_content(kMessage, kMessageLength, 0, NULL, open_record, &gathered));
    zu_list_free(list);

    /* One attachment's content by its part path. */
    memset(&gathered, 0, sizeof gathered);
    EXPECT(ZU_S_OK, zu_read_content(kMessage, kMessageLength, 0, "2", gather_one, &gathered));
    CHECK(gathered.length[0] == 11 && memcmp(gathered.content[0], "Hello, PDF!", 11) == 0);
    memset(&gathered, 0, sizeof gathered);
    gathered.sink_answer = CALLERS_CODE;
    EXPECT(CALLERS_CODE, zu_read_content(kMessage, kMessageLength, 0, "3", gather_one, &gathered));
    /* Part 1 exists, but it is the body text and not an attachment, so it is reported as not
       found. */
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND,
           zu_read_content(kMessage, kMessageLength, 0, "1", gather_one, &gathered));
    EXPECT(ZU_E_INVALIDARG, zu_read_content(kMessage, kMessageLength, 0, NULL, gather_one, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_read_content(kMessage, kMessageLength, 0, "2", NULL, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_read_content(kMessage, kMessageLength, 8, "2", gather_one, NULL));

    /* Local names, plain and numbered. */
    EXPECT(ZU_S_OK, zu_make_local_name("../x", 0, &name, &length));
    CHECK_TEXT("_x", name); /* "/" becomes "_", the leading dots go */
    CHECK(length == 2);
    zu_free(name);
    EXPECT(ZU_S_OK, zu_make_local_name("image001.png", 2, &name, NULL));
    /* The number goes in front of the extension, which keeps the type of the file recognizable. A
       number of 0 gives the plain name, as above. */
    CHECK_TEXT("image001 (2).png", name);
    zu_free(name);
    EXPECT(ZU_E_INVALIDARG, zu_make_local_name(NULL, 0, &name, &length));
    CHECK(name == NULL && length == 0);
    EXPECT(ZU_E_INVALIDARG, zu_make_local_name("a", 0, NULL, NULL));
}

/* A message that a header line beginning with white space opens and whose text ends inside its
 * one attachment, whose base64 holds a '*'. */
static const char kDamaged[] =
    " stray\r\n"
    "Subject: Cut\r\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
    "\r\n"
    "--b1\r\n"
    "Content-Type: application/octet-stream; name=\"a.bin\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "QU*JD\r\n";

/* Scans a damaged message and then a sound one. The damage does not make the scan fail: it
   succeeds, hands out the attachment as far as it goes and lists what was wrong. */
static void test_scanned_message(void) {
    zu_message* message = NULL;
    zu_list* list = NULL;
    const char* part = NULL;
    const char* name = NULL;
    const char* value = NULL;
    uint32_t count = 0;

    /* The list is zu_scan()'s, the defects each with its part, in walk order. */
    EXPECT(ZU_S_OK, zu_scan_message(kDamaged, sizeof kDamaged - 1, 0, &message));
    CHECK(message != NULL);
    EXPECT(ZU_S_OK, zu_message_list(message, &list));
    EXPECT(ZU_S_OK, zu_list_record_count(list, &count));
    CHECK(count == 1);
    CHECK_TEXT("a.bin", record_tag(list, 0, ZU_TAG_DISPLAY_NAME));
    /* The "*" is passed over, and the QUJD that remains decodes to three bytes. */
    CHECK_TEXT("3", record_tag(list, 0, ZU_TAG_SIZE));
    EXPECT(ZU_S_OK, zu_list_get_tag(list, ZU_TAG_DEFECTS, &value));
    /* The tag gathers the defects in one text. A defect of a part has "@" and the part path behind
       its name; the one in the message's own header has neither, and its part is the empty string
       below. */
    CHECK_TEXT("header-continuation-first,base64-junk@1,truncated@1", value);
    EXPECT(ZU_S_OK, zu_message_defect_count(message, &count));
    CHECK(count == 3);
    EXPECT(ZU_S_OK, zu_message_defect(message, 0, &part, &name));
    CHECK_TEXT("", part);
    CHECK_TEXT("header-continuation-first", name);
    EXPECT(ZU_S_OK, zu_message_defect(message, 2, &part, &name));
    CHECK_TEXT("1", part);
    CHECK_TEXT("truncated", name);
    /* Either result may be left unasked by passing NULL. */
    EXPECT(ZU_S_OK, zu_message_defect(message, 1, NULL, &name));
    CHECK_TEXT("base64-junk", name);
    EXPECT(ZU_E_INVALIDARG, zu_message_defect(message, 3, &part, &name));
    /* The list belongs to the message, which may change it. */
    EXPECT(ZU_S_OK, zu_list_set_tag(list, ZU_TAG_MESSAGE_ID, "m9"));
    /* Cleared so that the next call has to supply the handle anew. The value set above must then
       be found in the list it returns. */
    list = NULL;
    EXPECT(ZU_S_OK, zu_message_list(message, &list));
    EXPECT(ZU_S_OK, zu_list_get_tag(list, ZU_TAG_MESSAGE_ID, &value));
    CHECK_TEXT("m9", value);
    /* Frees the list as well, so there is no zu_list_free for it, and the texts read from it are
       no longer valid. */
    zu_message_free(message);

    /* A sound message has no defect and no defect tag; options are zu_scan()'s. */
    EXPECT(ZU_S_OK, zu_scan_message(kMessage, kMessageLength, ZU_SCAN_CONTENT_HASHES, &message));
    EXPECT(ZU_S_OK, zu_message_defect_count(message, &count));
    CHECK(count == 0);
    EXPECT(ZU_S_OK, zu_message_list(message, &list));
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_list_get_tag(list, ZU_TAG_DEFECTS, &value));
    CHECK_TEXT("8d1a6ecb1a4ab89323896bbcb8b5074f234acb76a5d0d48f082093a89c43d87a",
               record_tag(list, 1, ZU_TAG_CONTENT_HASH));
    EXPECT(ZU_E_INVALIDARG, zu_message_defect(message, 0, &part, &name));
    EXPECT(ZU_E_INVALIDARG, zu_message_list(message, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_message_defect_count(message, NULL));
    zu_message_free(message);

    message = (zu_message*)&count; /* stale: a failure sets it to null */
    EXPECT(ZU_E_INVALIDARG, zu_scan_message(kMessage, kMessageLength, 4, &message));
    CHECK(message == NULL);
    EXPECT(ZU_E_INVALIDARG, zu_scan_message(NULL, 3, 0, &message));
    EXPECT(ZU_E_INVALIDARG, zu_scan_message(kMessage, kMessageLength, 0, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_message_list(NULL, &list));
    EXPECT(ZU_E_INVALIDARG, zu_message_defect_count(NULL, &count));
    EXPECT(ZU_E_INVALIDARG, zu_message_defect(NULL, 0, &part, &name));
    zu_message_free(NULL);
}

/* A multipart/related page with a Date: its HTML in UTF-8 and the image it shows, whose name is
 * given in the form of RFC 2231. */
static const char kPage[] =
    "Date: Tue, 1 Jul 2003 10:52:37 +0200\r\n"
    "Subject: Page\r\n"
    "Content-Type: multipart/related; boundary=\"r\"\r\n"
    "\r\n"
    "--r\r\n"
    "Content-Type: text/html; charset=\"UTF-8\"\r\n"
    "\r\n"
    "<img src=\"cid:i1\">\r\n"
    "--r\r\n"
    "Content-Type: image/png; name*=utf-8''%C3%A9t%C3%A9.png; x-a=1\r\n"
    "Content-ID: <i1>\r\n"
    "Content-Disposition: inline\r\n"
    "Content-Transfer-Encoding: BASE64\r\n"
    "\r\n"
    "iVBORw==\r\n"
    "--r--\r\n";

/* The part at `index` of `message`, or NULL. */
static const zu_part* part_of(const zu_message* message, uint32_t index) {
    /* The part belongs to the message: it is not freed by itself and must not be used after
       zu_message_free. NULL after a failure is safe to pass on, as the part functions answer it
       with E_INVALIDARG. */
    const zu_part* part = NULL;
    EXPECT(ZU_S_OK, zu_message_part(message, index, &part));
    return part;
}

/* The text accessors of a part, one after another: path, type, charset, disposition, name,
 * transfer encoding; each must match. */
static void check_part_texts(const zu_part* part, const char* path, const char* type,
                             const char* charset, const char* disposition, const char* name,
                             const char* encoding) {
    /* A part that lacks one of these still gives ZU_S_OK with an empty text, so callers pass ""
       for what they expect to be absent. Numbers behave differently, see check_part_numbers. */
    const char* text = NULL;
    EXPECT(ZU_S_OK, zu_part_path(part, &text));
    CHECK_TEXT(path, text);
    EXPECT(ZU_S_OK, zu_part_type(part, &text));
    CHECK_TEXT(type, text);
    EXPECT(ZU_S_OK, zu_part_charset(part, &text));
    CHECK_TEXT(charset, text);
    EXPECT(ZU_S_OK, zu_part_disposition(part, &text));
    CHECK_TEXT(disposition, text);
    EXPECT(ZU_S_OK, zu_part_name(part, &text));
    CHECK_TEXT(name, text);
    EXPECT(ZU_S_OK, zu_part_transfer_encoding(part, &text));
    CHECK_TEXT(encoding, text);
}

/* The numbers of a part: depth, flags, and the size and record index where it has them (a
 * `size` or `record` of -1 for none). */
static void check_part_numbers(const zu_part* part, uint32_t depth, uint32_t flags, int64_t size,
                               int32_t record) {
    /* Both start at 99, so that a 0 can be told from a variable that was not written: a size or
       record that is not there is an error, and the result is set to 0 with it. */
    uint32_t number = 99;
    uint64_t decoded = 99;
    EXPECT(ZU_S_OK, zu_part_depth(part, &number));
    CHECK(number == depth);
    EXPECT(ZU_S_OK, zu_part_flags(part, &number));
    CHECK(number == flags);
    if (size < 0) {
        EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_part_size(part, &decoded));
        CHECK(decoded == 0);
    } else {
        EXPECT(ZU_S_OK, zu_part_size(part, &decoded));
        CHECK(decoded == (uint64_t)size);
    }
    if (record < 0) {
        EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_part_record(part, &number));
        CHECK(number == 0);
    } else {
        EXPECT(ZU_S_OK, zu_part_record(part, &number));
        CHECK(number == (uint32_t)record);
    }
}

/* Compares each part of two messages with what their text says. A part's index in the message, its
   path and its record index are three different numbers, as report.pdf shows with 2, "2" and 0. */
static void test_message_parts(void) {
    zu_message* message = NULL;
    const zu_part* part = NULL;
    const char* name = NULL;
    const char* value = NULL;
    uint32_t count = 0;
    uint32_t date = 7;

    /* Every entity in walk order: the multipart first, then the body text and two attachments. */
    EXPECT(ZU_S_OK, zu_scan_message(kMessage, kMessageLength, 0, &message));
    EXPECT(ZU_S_OK, zu_message_part_count(message, &count));
    CHECK(count == 4);
    part = part_of(message, 0);
    check_part_texts(part, "", "multipart/mixed", "", "", "", "");
    /* A multipart has neither a size nor a record of its own. The outermost entity is at depth 0
       and also carries the flag of a message. */
    check_part_numbers(part, 0, ZU_PART_MULTIPART | ZU_PART_MESSAGE_ENTITY, -1, -1);
    EXPECT(ZU_S_OK, zu_part_parameter_count(part, &count));
    CHECK(count == 1);
    EXPECT(ZU_S_OK, zu_part_parameter(part, 0, &name, &value));
    CHECK_TEXT("boundary", name);
    /* The quotes of the header are not part of the value. */
    CHECK_TEXT("b1", value);
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_part_date(part, &date)); /* no Date field */
    CHECK(date == 0);
    part = part_of(message, 1);
    check_part_texts(part, "1", "text/plain", "", "", "", "");
    /* "Body text." has ten characters; the line break in front of the boundary is not counted. */
    check_part_numbers(part, 1, 0, 10, -1);
    EXPECT(ZU_TYPE_E_ELEMENTNOTFOUND, zu_part_date(part, &date));
    part = part_of(message, 2);
    check_part_texts(part, "2", "application/pdf", "", "attachment", "report.pdf", "base64");
    check_part_numbers(part, 1, ZU_PART_ATTACHMENT, 11, 0);
    part = part_of(message, 3);
    check_part_texts(part, "3", "text/plain", "", "attachment", "notes.txt", "");
    check_part_numbers(part, 1, ZU_PART_ATTACHMENT, 15, 1);
    EXPECT(ZU_E_INVALIDARG, zu_message_part(message, 4, &part));
    /* The part has a single parameter, its name, so index 1 is one past the end. */
    EXPECT(ZU_E_INVALIDARG, zu_part_parameter(part, 1, &name, &value));
    zu_message_free(message);

    /* A related page: the charset, the parameters in the form of RFC 2231, the Date. */
    EXPECT(ZU_S_OK, zu_scan_message(kPage, sizeof kPage - 1, 0, &message));
    EXPECT(ZU_S_OK, zu_message_part_count(message, &count));
    CHECK(count == 3);
    part = part_of(message, 0);
    check_part_numbers(part, 0, ZU_PART_MULTIPART | ZU_PART_MESSAGE_ENTITY, -1, -1);
    EXPECT(ZU_S_OK, zu_part_date(part, &date));
    /* The time in seconds since 1970 in UTC: 10:52:37 at +0200 is 08:52:37, which is 31957 seconds
       into a day that begins at 1057017600. */
    CHECK(date == 1057049557u);
    part = part_of(message, 1);
    check_part_texts(part, "1", "text/html", "utf-8", "", "", "");
    /* The page itself is no attachment and has no record, although it lies in the
       multipart/related. */
    check_part_numbers(part, 1, ZU_PART_IN_RELATED, 18, -1);
    EXPECT(ZU_S_OK, zu_part_parameter(part, 0, &name, NULL));
    CHECK_TEXT("charset", name);
    EXPECT(ZU_S_OK, zu_part_parameter(part, 0, NULL, &value));
    CHECK_TEXT("UTF-8", value); /* the parameter as it stands; the charset in lower case */
    part = part_of(message, 2);
    /* The percent escapes have become UTF-8 bytes, C3 A9 for each accented letter, and the
       transfer encoding is in lower case where the header has BASE64. */
    check_part_texts(part, "2", "image/png", "", "inline", "\xC3\xA9t\xC3\xA9.png", "base64");
    /* An inline image still counts as an attachment. It is the first record, although it is the
       second part, and its eight base64 characters with two "=" give 4 bytes. */
    check_part_numbers(part, 1, ZU_PART_ATTACHMENT | ZU_PART_IN_RELATED, 4, 0);
    EXPECT(ZU_S_OK, zu_part_parameter_count(part, &count));
    /* The name is listed without the "*" of its RFC 2231 form and with its decoded value. */
    CHECK(count == 2);
    EXPECT(ZU_S_OK, zu_part_parameter(part, 0, &name, &value));
    CHECK_TEXT("name", name);
    CHECK_TEXT("\xC3\xA9t\xC3\xA9.png", value);
    EXPECT(ZU_S_OK, zu_part_parameter(part, 1, &name, &value));
    CHECK_TEXT("x-a", name);
    CHECK_TEXT("1", value);
    zu_message_free(message);

    /* Null arguments. */
    EXPECT(ZU_E_INVALIDARG, zu_message_part_count(NULL, &count));
    EXPECT(ZU_E_INVALIDARG, zu_message_part(NULL, 0, &part));
    EXPECT(ZU_E_INVALIDARG, zu_part_path(NULL, &name));
    EXPECT(ZU_E_INVALIDARG, zu_part_depth(NULL, &count));
    EXPECT(ZU_E_INVALIDARG, zu_part_type(NULL, &name));
    EXPECT(ZU_E_INVALIDARG, zu_part_parameter_count(NULL, &count));
    EXPECT(ZU_E_INVALIDARG, zu_part_parameter(NULL, 0, &name, &value));
    EXPECT(ZU_E_INVALIDARG, zu_part_charset(NULL, &name));
    EXPECT(ZU_E_INVALIDARG, zu_part_disposition(NULL, &name));
    EXPECT(ZU_E_INVALIDARG, zu_part_name(NULL, &name));
    EXPECT(ZU_E_INVALIDARG, zu_part_transfer_encoding(NULL, &name));
    EXPECT(ZU_E_INVALIDARG, zu_part_flags(NULL, &count));
    EXPECT(ZU_E_INVALIDARG, zu_part_size(NULL, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_part_record(NULL, &count));
    EXPECT(ZU_E_INVALIDARG, zu_part_date(NULL, &date));
    /* Scanned again because the checks of null results need a valid part, and the parts used so
       far went with their messages. */
    EXPECT(ZU_S_OK, zu_scan_message(kMessage, kMessageLength, 0, &message));
    part = part_of(message, 2);
    EXPECT(ZU_E_INVALIDARG, zu_message_part(message, 0, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_message_part_count(message, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_part_path(part, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_part_depth(part, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_part_parameter_count(part, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_part_flags(part, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_part_size(part, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_part_record(part, NULL));
    EXPECT(ZU_E_INVALIDARG, zu_part_date(part, NULL));
    zu_message_free(message);
}

/* The content of the scanned message in the same pass, and its parts and defects beside it. */
static void test_scanned_message_with_content(void) {
    zu_message* message = NULL;
    zu_list* list = NULL;
    struct Gathered gathered;
    uint32_t count = 0;

    memset(&gathered, 0, sizeof gathered);
    EXPECT(ZU_S_OK, zu_scan_message_with_content(kMessage, kMessageLength, 0, open_record,
                                                 &gathered, &message));
    /* The content must be the same as in test_scanner, though it is now gathered while the message
       object is built. */
    CHECK(gathered.opened == 2);
    CHECK(gathered.length[1] == kNotesLength &&
          memcmp(gathered.content[1], kNotes, kNotesLength) == 0);
    EXPECT(ZU_S_OK, zu_message_list(message, &list));
    EXPECT(ZU_S_OK, zu_list_record_count(list, &count));
    CHECK(count == 2);
    EXPECT(ZU_S_OK, zu_message_part_count(message, &count));
    CHECK(count == 4);
    zu_message_free(message);

    memset(&gathered, 0, sizeof gathered);
    EXPECT(ZU_S_OK, zu_scan_message_with_content(kDamaged, sizeof kDamaged - 1, 0, open_record,
                                                 &gathered, &message));
    /* The single attachment was opened, but open_record gathers only the second record, so no
       content is stored. The defects are recorded even so. */
    CHECK(gathered.opened == 1);
    EXPECT(ZU_S_OK, zu_message_defect_count(message, &count));
    CHECK(count == 3);
    zu_message_free(message);

    /* A callback's failure stops the scan and is returned; no message is handed out. */
    memset(&gathered, 0, sizeof gathered);
    gathered.sink_answer = CALLERS_CODE;
    /* An address that is no message, replaced before each failing call so that the NULL afterwards
       must come from the call. It must not be freed. */
    message = (zu_message*)&count;
    EXPECT(CALLERS_CODE, zu_scan_message_with_content(kMessage, kMessageLength, 0, open_record,
                                                      &gathered, &message));
    CHECK(message == NULL);
    message = (zu_message*)&count;
    EXPECT(ZU_E_INVALIDARG,
           zu_scan_message_with_content(kMessage, kMessageLength, 0, NULL, NULL, &message));
    CHECK(message == NULL);
    EXPECT(ZU_E_INVALIDARG, zu_scan_message_with_content(kMessage, kMessageLength, 8, open_record,
                                                         &gathered, &message));
    EXPECT(ZU_E_INVALIDARG,
           zu_scan_message_with_content(kMessage, kMessageLength, 0, open_record, &gathered, NULL));
}

/* The tests run one after another and each makes its own objects; what they share is the counters.
   The exit status is 0 only if no check failed, which is how a build script learns the outcome. */
int main(void) {
    test_version_and_results();
    test_tag_lists();
    test_records();
    test_lists();
    test_tag_string();
    test_mime_encoder();
    test_length_prefixed_encoder();
    test_conversions();
    test_list_faults();
    test_scanner();
    test_scanned_message();
    test_message_parts();
    test_scanned_message_with_content();
    printf("%d checks, %d failed\n", g_checks, g_failures);
    return g_failures == 0 ? 0 : 1;
}
