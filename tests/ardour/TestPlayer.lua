ardour {
	["type"]    = "dsp",
	name        = "Corvane Test Player",
	category    = "Utility",
	license     = "GPL-3.0-or-later",
	author      = "Corvane",
	description = [[Plays a take that the session script copied into this processor's shared
memory, in place of the track's input. Ardour's Lua has no file import without its editor;
rendering this processor makes the take a region of the session.
Shared memory, in 32-bit words: [0] channels, [1] length in samples, [2] rewind request
(the script sets it, the processor clears it), [16 + c * length ...] the samples of channel c.]]
}

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local position = 0

function dsp_run (ins, outs, n_samples)
	for c = 1, #outs do
		ARDOUR.DSP.memset (outs[c], 0, n_samples)
	end
	local shm = self:shmem ()
	local header = shm:to_int (0):array ()
	local channels, length = header[1], header[2]
	if shm:atomic_get_int (2) ~= 0 then
		position = 0
		shm:atomic_set_int (2, 0)
	end
	if not channels or channels <= 0 or position >= length then return end
	local k = math.min (n_samples, length - position)
	for c = 1, math.min (channels, #outs) do
		ARDOUR.DSP.copy_vector (outs[c], shm:to_float (16 + (c - 1) * length + position), k)
	end
	position = position + k
end
