import type { SectionOverrides } from '../../localeTable'

export const editor: SectionOverrides<'editor'> = {
  mathDialogDescription: 'Ingresa una fórmula LaTeX. La vista previa de abajo muestra cómo aparecerá en tu nota.',
}
