"""The painting kit that tools/artwork and tools/media draw with.

canvas  a supersampled canvas, masks, washes, glows, gradients, light, a camera
colour  mixing and scaling colours
curves  Bezier and Catmull-Rom curves
noise   seeded noise fields and grain
gif     the GIF writers: opaque, colour-keyed, and laid over a ground

Every random choice comes from a seed, so the same call always gives the same
pixels, and the same picture the same bytes.
"""
