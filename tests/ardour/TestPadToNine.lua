ardour {
	["type"]    = "dsp",
	name        = "Corvane Test Pad 9",
	category    = "Utility",
	license     = "GPL-3.0-or-later",
	author      = "Corvane",
	description = [[Any number of inputs to nine outputs, the rest silent. Rendering stops at
this processor after a plug-in whose outputs were trimmed: Ardour 7.3 sizes a render's
buffers from the last processor's outputs, and fewer buffers than the track has channels
leave the plug-in's upper inputs undefined.]]
}

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = 9 } }
end

function dsp_run (ins, outs, n_samples)
	for c = 1, #outs do
		if c <= #ins then
			if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples) end
		else
			ARDOUR.DSP.memset (outs[c], 0, n_samples)
		end
	end
end
