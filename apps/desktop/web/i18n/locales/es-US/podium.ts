import type { SectionOverrides } from '../../localeTable'

export const podium: SectionOverrides<'podium'> = {
  phases: {
    PREVIEWING: 'Vista previa en vivo',
  },
  errors: {
    deviceReportedWithDetail: 'El Podium informó un problema ({{stage}}): {{detail}}',
  },
  accessibility: {
    videoLabel: 'Vista previa en vivo de la cámara seleccionada',
    videoLabelNamed: 'Vista previa en vivo de {{name}}',
  },
}
