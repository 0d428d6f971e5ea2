// The tinyalsa mixer calls linecheck uses, for hosts without tinyalsa. The
// host's sound card 0 has one control, "micbias2 power" (see
// platform/host/standins.h for what tests can see and change).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct mixer;
struct mixer_ctl;

// The mixer of a sound card, or NULL when the card does not exist.
struct mixer* mixer_open(unsigned int card);
void mixer_close(struct mixer* mixer);
// A control by name, or NULL when the card has none of that name.
struct mixer_ctl* mixer_get_ctl_by_name(struct mixer* mixer, const char* name);
// Sets value `id` of the control: 0, or a negative errno.
int mixer_ctl_set_value(struct mixer_ctl* ctl, unsigned int id, int value);

#ifdef __cplusplus
}
#endif
