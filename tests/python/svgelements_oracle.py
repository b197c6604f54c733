"""What svgelements measures in a drawing: the summed length and the union
box of its shapes. Shared by the accuracy tests and the measurement
benchmark, so both compare against the same thing."""

import svgelements


def svgelements_length_and_box(path, error):
    """The total length of the shapes of the SVG file at `path` (each at
    `error`) and the union of their boxes as (x, y, x2, y2), or None."""
    length, box = 0.0, None
    for element in svgelements.SVG.parse(path).elements():
        if isinstance(element, svgelements.Shape) and not isinstance(element, svgelements.SVG):
            shape = svgelements.Path(element)
            if len(shape) == 0:
                continue
            length += shape.length(error=error)
            b = shape.bbox()
            if b is not None:
                box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]),
                                             max(box[2], b[2]), max(box[3], b[3]))
    return length, box
