// Addresses of the service's maker shown in the consent line, and the flag images of the country list.
export const privacyPolicyUrl = 'https://talvane.example/privacy'
export const termsUrl = 'https://talvane.example/terms'
export const flagImageBaseUrl = 'https://flagcdn.com'

export interface SignUpCountry {
  name: string
  code: string
  flagUrl: string
}

export const signUpCountries: readonly SignUpCountry[] = [
  { name: 'Canada', code: 'CA', flagUrl: `${flagImageBaseUrl}/w40/ca.png` },
  { name: 'United Kingdom', code: 'GB', flagUrl: `${flagImageBaseUrl}/w40/gb.png` },
  { name: 'United States', code: 'US', flagUrl: `${flagImageBaseUrl}/w40/us.png` },
  { name: 'Other', code: 'OTHER', flagUrl: '' },
]
