import type { SectionTable } from '../../localeTable'

export const supplementary: SectionTable<'supplementary'> = {
  title: 'Tilleggsmateriale',
  dropZone: 'Dra og slipp filer her',
  remaining: '{{count}} plass igjen',
  remaining_other: '{{count}} plasser igjen',
  limitReached: 'Du har nådd grensen på 5 tilleggsfiler',
  blockedType: 'Lyd- og videofiler kan ikke legges til som tilleggsmateriale',
  uploading: 'Laster opp...',
  uploadingPart: 'Laster opp del {{current}} av {{total}}',
  uploaded: "'{{name}}' er lastet opp",
  uploadFailed: "Kunne ikke laste opp '{{name}}'",
  deleted: 'Filen er slettet',
  deleteFailed: 'Kunne ikke slette filen',
  downloadFailed: 'Kunne ikke laste ned filen',
  selectFile: 'Velg tilleggsfil',
  chooseFile: 'Velg fil',
  files: 'Filer',
  download: 'Last ned',
  delete: 'Slett',
}
