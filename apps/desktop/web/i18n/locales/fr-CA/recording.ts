import type { SectionOverrides } from '../../localeTable'

export const recording: SectionOverrides<'recording'> = {
  slidesEmptyDescription:
    'Téléversez un document PowerPoint, PDF ou Word\u00a0: il s’affichera ici pendant l’enregistrement.',
}
